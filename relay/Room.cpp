/*
 * Forwards a seat's messages to the rest of the room and replays them to latecomers. relay encodes
 * a payload once, stores it through keep and sends the same bytes to the other seat and the
 * spectators. watch sends the stored bytes through sendHistory before it adds the peer to the live
 * list. Members are borrowed pointers, so remove has to run before a peer is destroyed.
 */
#include "relay/Room.h"

#include <algorithm>
#include <cstring>

Room::Room(const char* code, size_t historyCap, double now) : historyCap(historyCap), activeAt(now) {
    // At most codeLength characters are copied; the array's extra last byte stays zero and ends
    // the string.
    std::strncpy(roomCode, code, RelayFrame::codeLength);
}

int Room::freeSeat() const {
    if (!seats[RelayFrame::GuestSeat]) return RelayFrame::GuestSeat;
    if (!seats[RelayFrame::HostSeat]) return RelayFrame::HostSeat;
    return -1;
}

size_t Room::memoryBytes() const {
    return history.capacity() + spectators.capacity() * sizeof(RelayPeer*);
}

void Room::sit(RelayPeer& peer, int seatIndex, double now) {
    peer.sendFrame(RelayFrame::welcome(seatIndex, roomCode));
    // 1 - seatIndex names the opposite seat, so seatIndex must be 0 or 1.
    const RelayPeer* other = seats[1 - seatIndex];
    if (other) peer.sendFrame(RelayFrame::joined(1 - seatIndex));
    tellAll(RelayFrame::joined(seatIndex), &peer);
    seats[seatIndex] = &peer;
    activeAt = now;
}

void Room::watch(RelayPeer& peer) {
    peer.sendFrame(RelayFrame::welcome(RelayFrame::Spectator, roomCode));
    for (int s = 0; s < 2; ++s)
        if (seats[s]) peer.sendFrame(RelayFrame::joined(s));
    sendHistory(peer);
    peer.sendFrame(RelayFrame::live());
    spectators.push_back(&peer);
}

void Room::remove(RelayPeer& peer) {
    for (int s = 0; s < 2; ++s) {
        if (seats[s] != &peer) continue;
        seats[s] = nullptr;
        tellAll(RelayFrame::left(s), nullptr);
        history.clear();
        // clear alone keeps the capacity, which memoryBytes counts; this asks for the memory back.
        history.shrink_to_fit();
        full = false;
    }
    spectators.erase(std::remove(spectators.begin(), spectators.end(), &peer), spectators.end());
}

void Room::relay(int seatIndex, const uint8_t* payload, size_t size, double now) {
    uint8_t frame[RelayFrame::headerSize + RelayFrame::maxPayload];
    const size_t frameSize = encodeRelayFrame(RelayFrame::relayed(seatIndex, payload, size), frame, sizeof frame);
    if (frameSize == 0) return;
    activeAt = now;
    keep(frame, frameSize);
    if (seats[1 - seatIndex]) seats[1 - seatIndex]->send(frame, frameSize);
    for (RelayPeer* spectator : spectators)
        spectator->send(frame, frameSize);
}

std::vector<RelayPeer*> Room::members() const {
    std::vector<RelayPeer*> all;
    for (RelayPeer* s : seats)
        if (s) all.push_back(s);
    all.insert(all.end(), spectators.begin(), spectators.end());
    return all;
}

void Room::tellAll(const RelayFrame& frame, const RelayPeer* except) {
    for (RelayPeer* member : members())
        if (member != except) member->sendFrame(frame);
}

// Appends a frame to the history, growing it at most to its cap; a frame that does not fit fills it.
void Room::keep(const uint8_t* frame, size_t size) {
    if (full) return;
    const size_t needed = history.size() + 2 + size;
    // Setting full also turns away later, smaller frames that would fit, so the history stays an
    // unbroken run from its start.
    if (needed > historyCap || size > 0xFFFF) {
        full = true;
        return;
    }
    // Capacity at least doubles, within the cap. A first 100-byte frame needs 102 bytes and
    // reserves 4096; at 4090 bytes stored, another needs 4192 and reserves 8192.
    if (needed > history.capacity())
        history.reserve(std::min(historyCap, std::max<size_t>({needed, 4096, history.capacity() * 2})));
    history.push_back(uint8_t(size >> 8));
    history.push_back(uint8_t(size));
    history.insert(history.end(), frame, frame + size);
}

void Room::sendHistory(RelayPeer& peer) const {
    for (size_t at = 0; at + 2 <= history.size();) {
        // Length bytes 0x01 0x2C give 300, so the next entry starts 302 bytes further on.
        const size_t size = size_t(history[at]) << 8 | history[at + 1];
        peer.send(history.data() + at + 2, size);
        at += 2 + size;
    }
}
