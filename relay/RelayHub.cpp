/*
 * Applies the relay's rules to peers that it only points to, while the rooms map owns the rooms.
 * admit registers a peer and counts its address; receive charges its rate limits, decodes the
 * frame and passes it to host, enter or forward. A registered peer goes out through forget, which
 * takes back those counts and its place in a room. The registered flag guards this, so a second
 * refuse or leave does nothing. Room timeouts, address clean-up and the log depend on sweep being
 * called regularly.
 */
#include "relay/RelayHub.h"

#include <cstring>
#include <vector>

RelayHub::RelayHub(const RelayOptions& options, std::function<uint32_t()> random)
    : options(options), random(std::move(random)) {}

RelayHub::~RelayHub() = default;

RelayHub::AddressState& RelayHub::addressOf(const std::string& address, double now) {
    auto found = addresses.find(address);
    if (found != addresses.end()) return found->second;
    AddressState& state = addresses[address];
    const double perMinute = options.joinAttemptsPerMinute;
    // The bucket refills by the second and holds a minute's worth: 30 attempts a minute give 0.5 a
    // second, and up to 30 at once.
    state.attempts = TokenBucket(perMinute / 60.0, perMinute, now);
    return state;
}

bool RelayHub::admit(RelayPeer& peer, const std::string& address, double now) {
    peer.address = address;
    peer.connectedAt = now;
    peer.messages = TokenBucket(options.messagesPerSecond, 2.0 * options.messagesPerSecond, now);
    peer.bytes = TokenBucket(options.bytesPerSecond, 2.0 * options.bytesPerSecond, now);
    // Peers refused in admit are hung up directly, not through refuse: they are not registered, so
    // there is no count to take back.
    if (int(peers.size()) >= options.maxConnections) {
        log.count(RelayFrame::ServerFull, address);
        peer.hangUp(RelayFrame::ServerFull);
        return false;
    }
    // A peer whose address is still unknown counts only towards maxConnections until readdress
    // places it.
    if (!address.empty()) {
        AddressState& state = addressOf(address, now);
        if (state.connections >= options.maxPerAddress) {
            log.count(RelayFrame::TooManyConnections, address);
            peer.hangUp(RelayFrame::TooManyConnections);
            return false;
        }
        ++state.connections;
    }
    peers.insert(&peer);
    peer.registered = true;
    return true;
}

bool RelayHub::readdress(RelayPeer& peer, const std::string& address, double now) {
    // An unchanged address is already counted, so counting it again would use up two places.
    if (!peer.registered || address == peer.address) return peer.registered;
    if (!peer.address.empty()) --addressOf(peer.address, now).connections;
    AddressState& state = addressOf(address, now);
    ++state.connections;
    peer.address = address;
    // The new address is counted and stored before the check, so that refuse takes the count back
    // from the right entry. With maxPerAddress 4, a fifth connection raises it to 5 and forget
    // lowers it to 4 again.
    if (state.connections <= options.maxPerAddress) return true;
    refuse(peer, RelayFrame::TooManyConnections);
    return false;
}

void RelayHub::receive(RelayPeer& peer, const uint8_t* bytes, size_t size, double now) {
    if (!peer.registered) return;
    // Charged before decoding, so malformed frames use up the allowance too.
    if (!peer.messages.take(1, now) || !peer.bytes.take(double(size), now)) return refuse(peer, RelayFrame::TooFast);
    if (size > size_t(options.maxFrameBytes)) return refuse(peer, RelayFrame::TooLarge);
    RelayFrame frame;
    if (!decodeRelayFrame(bytes, size, frame)) return refuse(peer, RelayFrame::Malformed);
    switch (frame.type) {
    case RelayFrame::Host:
    case RelayFrame::Join:
    case RelayFrame::Watch:
        if (peer.room) return refuse(peer, RelayFrame::AlreadyInRoom);
        if (frame.protocol != RelayFrame::version) return refuse(peer, RelayFrame::WrongVersion);
        if (frame.type == RelayFrame::Host) return host(peer, now);
        return enter(peer, frame.code, frame.type == RelayFrame::Watch, now);
    case RelayFrame::Send:
        return forward(peer, frame, now);
    default: // a frame only the relay sends, such as a payload stamped with a seat
        return refuse(peer, RelayFrame::Malformed);
    }
}

void RelayHub::host(RelayPeer& peer, double now) {
    if (int(rooms.size()) >= options.maxRooms) return refuse(peer, RelayFrame::ServerFull);
    const std::string code = newCode();
    auto room = std::make_unique<Room>(code.c_str(), size_t(options.historyKb) * 1024, now);
    // This pointer stays valid when the unique_ptr moves into rooms below, as the Room itself
    // stays where it is.
    peer.room = room.get();
    peer.role = RelayFrame::HostSeat;
    room->sit(peer, RelayFrame::HostSeat, now);
    rooms.emplace(code, std::move(room));
}

// Join takes a free seat and watches when both are taken; watch only watches. Codes that name no
// room use up the address's attempts, and an address with none left may not try any code.
void RelayHub::enter(RelayPeer& peer, const char* code, bool watchOnly, double now) {
    AddressState& address = addressOf(peer.address, now);
    // This only looks; the token is taken below when the code names no room, so joining with a
    // right code costs nothing.
    if (!address.attempts.hasToken(now)) return refuse(peer, RelayFrame::TooManyAttempts);
    auto found = rooms.find(code);
    if (found == rooms.end()) {
        address.attempts.take(1, now);
        return refuse(peer, RelayFrame::UnknownRoom);
    }
    Room& room = *found->second;
    const int seat = watchOnly ? -1 : room.freeSeat();
    if (seat >= 0) {
        peer.room = &room;
        peer.role = seat;
        return room.sit(peer, seat, now);
    }
    if (int(room.spectatorCount()) >= options.maxSpectators) return refuse(peer, RelayFrame::RoomFull);
    // A late spectator needs the whole history, so a room that can no longer keep it takes no new
    // ones. Players have returned above and are not affected.
    if (room.historyFull()) return refuse(peer, RelayFrame::HistoryFull);
    peer.room = &room;
    peer.role = RelayFrame::Spectator;
    room.watch(peer);
}

void RelayHub::forward(RelayPeer& peer, const RelayFrame& frame, double now) {
    if (!peer.room) return refuse(peer, RelayFrame::NotInRoom);
    // A spectator's frame is dropped and counted, but the spectator stays connected.
    if (peer.role == RelayFrame::Spectator) return log.count(RelayFrame::SpectatorSent, peer.address);
    peer.room->relay(peer.role, frame.payload, frame.payloadSize, now);
}

void RelayHub::refuse(RelayPeer& peer, int reason) {
    if (!peer.registered) return;
    log.count(reason, peer.address);
    // The peer leaves its room and the counts before hangUp, so whatever follows from the hang-up
    // finds it unregistered.
    forget(peer);
    peer.hangUp(reason);
}

void RelayHub::leave(RelayPeer& peer) {
    if (peer.registered) forget(peer);
}

// Takes the peer out of its room (ending the room when no seat is left) and out of the counts.
void RelayHub::forget(RelayPeer& peer) {
    Room* room = peer.room;
    peer.room = nullptr;
    peer.registered = false;
    peers.erase(&peer);
    auto address = addresses.find(peer.address);
    if (address != addresses.end()) --address->second.connections;
    if (!room) return;
    room->remove(peer);
    // Spectators cannot keep a room open: when the last seat empties they are hung up with
    // RoomEnded. The peer being forgotten is no longer a member, so its own caller decides its
    // reason.
    if (!room->hasSeats()) endRoom(*room, RelayFrame::RoomEnded);
}

void RelayHub::endRoom(Room& room, int reason) {
    auto owner = rooms.find(room.code());
    if (owner == rooms.end()) return;
    // Taken out of the map first, so the code names no room from here on, while the Room lives
    // until the loop over its members is done.
    std::unique_ptr<Room> ending = std::move(owner->second);
    rooms.erase(owner);
    for (RelayPeer* member : ending->members()) {
        // With room cleared, forget returns before it touches the room; otherwise it would remove
        // members from the list this loop walks and could end the room again.
        member->room = nullptr;
        forget(*member);
        member->hangUp(reason);
    }
}

void RelayHub::sweep(double now) {
    // Collected first because refuse erases from peers, which would break a loop over it. An
    // upgraded connection that never hosts, joins or watches is caught here as well.
    std::vector<RelayPeer*> late;
    for (RelayPeer* peer : peers)
        if (!peer->room && now - peer->connectedAt > options.handshakeTimeout) late.push_back(peer);
    for (RelayPeer* peer : late)
        refuse(*peer, RelayFrame::HandshakeTimeout);

    std::vector<Room*> idle;
    for (auto& entry : rooms)
        if (now - entry.second->lastActivity() > options.roomIdleTimeout) idle.push_back(entry.second.get());
    for (Room* room : idle)
        endRoom(*room, RelayFrame::RoomEnded);

    for (auto entry = addresses.begin(); entry != addresses.end();) {
        // An entry goes only when its bucket is full again, since a new entry starts full:
        // dropping it earlier would hand back spent attempts.
        if (entry->second.connections == 0 && entry->second.attempts.full(now))
            entry = addresses.erase(entry);
        else
            ++entry;
    }
    log.flush(now);
}

void RelayHub::closeAll(int reason) {
    // A copy, because forget erases from peers. Forgetting one peer can also end its room and hang
    // up others in the copy, hence the registered check.
    std::vector<RelayPeer*> all(peers.begin(), peers.end());
    for (RelayPeer* peer : all) {
        if (!peer->registered) continue;
        forget(*peer);
        peer->hangUp(reason);
    }
}

const Room* RelayHub::room(const std::string& code) const {
    auto found = rooms.find(code);
    return found == rooms.end() ? nullptr : found->second.get();
}

// Six characters of the alphabet, each drawn without bias, until they name no open room.
std::string RelayHub::newCode() {
    const uint32_t letters = uint32_t(std::strlen(RelayFrame::codeAlphabet));
    // Draws from limit up are thrown away, leaving a whole number of rounds through the alphabet.
    // With 10 letters limit is 4294967290; keeping the six draws above that would favour the first
    // six letters.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % letters;
    std::string code;
    do {
        code.clear();
        while (code.size() < RelayFrame::codeLength) {
            const uint32_t draw = random();
            if (draw < limit) code += RelayFrame::codeAlphabet[draw % letters];
        }
    } while (rooms.count(code));
    return code;
}
