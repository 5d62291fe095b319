#include "game/net/NetDuel.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const sideNames[2] = {"blue", "red"};

// The message bar's texts (game/Texts.h).
const TextId waitingText = TextId::PeerWaiting;
const TextId resumedText = TextId::PeerResumed;
} // namespace

// Why a duel ended: the message bar's text and a line for standard output.
struct NetDuel::Ending {
    TextId notice;
    std::string log;
};

namespace {

const NetDuel::Ending leftText = {TextId::PeerLeft, "network: duel ended: the peer left"};
const NetDuel::Ending silentText = {TextId::PeerSilent, "network: duel ended: the peer went silent"};
const NetDuel::Ending desyncText = {TextId::WorldsDiffer, "network: duel ended: the worlds differ"};
const NetDuel::Ending brokenText = {TextId::PeerSentBrokenMessage,
                                    "network: duel ended: the peer sent a broken message"};
const TextId startedText[2] = {TextId::PlayingBlue, TextId::PlayingRed};

uint64_t randomSeed() {
    return uint64_t(NetLink::randomSession()) << 32 | NetLink::randomSession();
}

bool isKeyInput(const WorldInput& input) {
    return input.kind == WorldInput::KeyDown || input.kind == WorldInput::KeyUp;
}

} // namespace

NetDuel::NetDuel(int side, int delayMs, int computerSkill, double silenceTimeout)
    : ownSide(side == spectator ? 1 : side), watching(side == spectator),
      inputDelay(std::max(1, int(delayMs / (World::tickSeconds * 1000) + 0.5))),
      ownComputer(watching ? 0 : computerSkill), silenceTimeout(silenceTimeout) {
    own.reserve(1024);
    peer.reserve(1024);
}

bool NetDuel::open(const char* peerHost, int peerPort, int localPort, std::string& error) {
    host = peerHost;
    sendPort = peerPort;
    recvPort = localPort;
    stalls = 0; // each link's summary counts its own duel's
    framesWaited = 0;
    auto udp = std::make_unique<NetLink>(NetLink::randomSession(), silenceTimeout);
    if (!udp->open(peerHost, peerPort, localPort, error)) {
        failedOpen = udp->openFailure();
        return false;
    }
    link = std::move(udp);
    send(DuelMessage::hello(ownSide, ownComputer));
    helloSent = true;
    return true;
}

void NetDuel::openOn(std::unique_ptr<DuelLink> relayLink) {
    reopens = false;
    link = std::move(relayLink);
    helloSent = false; // once the room has given us our seat
}

void NetDuel::close() {
    if (!link) return;
    link->close();
    std::printf("%s\n", summary().c_str());
    std::fflush(stdout);
    link.reset();
}

// A new link for the next duel; when it cannot be had now (another program took the port
// meanwhile), that is said once and it is tried again after each pause.
void NetDuel::openLink(double now, DuelWorld& world) {
    if (!reopens) return;
    std::string error;
    phase = Phase::Waiting;
    waitingShown = helloFrom[0] = helloFrom[1] = false;
    if (open(host.c_str(), sendPort, recvPort, error)) {
        reopenFailureTold = false;
        return;
    }
    link.reset();
    phase = Phase::Ended;
    endedAt = now;
    if (reopenFailureTold) return;
    reopenFailureTold = true;
    std::fprintf(stderr, "network: %s; trying again every %g s\n", error.c_str(), restartPause);
    if (failedOpen == TextId::NetworkPortUnusable) world.portNotice(failedOpen, recvPort, sendPort);
}

void NetDuel::send(const DuelMessage& message) {
    if (watching) return; // what a spectator would say counts for nothing
    uint8_t bytes[maxDuelMessageSize];
    const size_t size = encodeDuelMessage(message, bytes, sizeof bytes);
    if (link && size > 0) link->send(bytes, size);
}

int NetDuel::gatherTicks() const {
    return std::min(inputDelay / 2, int(maxGatherSeconds / World::tickSeconds + 0.5));
}

uint32_t NetDuel::inputTick() const {
    return std::max(ownFrontier, nextTick + uint32_t(inputDelay));
}

void NetDuel::submit(const WorldInput& input) {
    if (watching || phase != Phase::Playing || !input.isValid()) return;
    if (isKeyInput(input) && input.player != ownSide) return; // the peer's player is not ours to move
    if (input.kind == WorldInput::SetPaused) return;          // a duel plays on behind the menu
    const uint32_t tick = inputTick();
    own.push_back({tick, input, false});
    send(DuelMessage::inputAt(tick, input));
}

void NetDuel::submitMap(const std::string& mapText) {
    if (watching || phase != Phase::Playing) return;
    if (ownSide != 0) {
        send(DuelMessage::mapRequest()); // blue chooses the map; red only asks for the next one
        return;
    }
    if (mapText.empty() || mapText.size() > DuelMessage::maxMapSize) return;
    const uint32_t tick = inputTick();
    ownMaps.push_back({tick, mapText});
    own.push_back({tick, WorldInput(), true});
    const uint8_t* text = reinterpret_cast<const uint8_t*>(ownMaps.back().text.data());
    for (size_t offset = 0; offset < mapText.size(); offset += DuelMessage::maxPartSize) {
        const size_t part = std::min(DuelMessage::maxPartSize, mapText.size() - offset);
        send(DuelMessage::mapPart(tick, text, mapText.size(), offset, part));
    }
}

void NetDuel::frame(double now, int ticksDue, DuelWorld& world) {
    if (phase == Phase::Ended) {
        if (now - endedAt < restartPause) return;
        openLink(now, world);
    }
    if (!link) return;
    // A spectator's past may arrive whole with its end in one frame: all of it is run unseen.
    const bool catchingUp = link->catchingUp();
    takeMessages(now, world);
    if (link) link->tellNews(world);
    checkLink(now, world);
    if (phase == Phase::Waiting) {
        if (!waitingShown) world.duelNotice(waitingText, false);
        waitingShown = true;
        const bool peerReady = link->state(now) == LinkState::Connected && helloFrom[1 - ownSide];
        if (ownSide == 0 && peerReady) startPlaying(now, randomSeed(), world.playedWorld().rules(), world);
    }
    if (phase == Phase::Playing) runTicks(now, ticksDue, world, catchingUp);
    if (link) {
        hurryIfDue(now);
        link->flush(now);
    }
}

// A link that gathers messages is told to send them once the peer has less left of our inputs
// than the input delay less the gathering: where the peer is now is guessed from its last
// frontier and the time since, so a peer ahead of us is sent to sooner. A duel being set up
// (hellos, the session) is always in a hurry.
void NetDuel::hurryIfDue(double now) {
    if (watching) return;
    if (phase == Phase::Playing) {
        const uint32_t ticksSince = uint32_t(std::max(0.0, now - peerFrontierAt) / World::tickSeconds);
        const uint32_t peerTick =
            std::max(nextTick, peerFrontier + ticksSince - std::min(peerFrontier, uint32_t(inputDelay)));
        if (int64_t(hurriedFrontier) - int64_t(peerTick) > inputDelay - gatherTicks()) return;
    }
    link->hurry();
    hurriedFrontier = ownFrontier;
}

void NetDuel::takeMessages(double now, DuelWorld& world) {
    const uint8_t* bytes;
    size_t size;
    int seat;
    while (link && phase != Phase::Ended && link->receive(now, bytes, size, seat)) {
        takeSeat(); // known before the room's first message
        DuelMessage message;
        if (!decodeDuelMessage(bytes, size, message)) {
            end(now, brokenText, world);
            return;
        }
        // What a side sent before its hello is an earlier duel's (a room's seat taken anew).
        const int from = watching ? seat : 1 - ownSide;
        if (from < 0 || from > 1 || (!helloFrom[from] && message.kind != DuelMessage::Hello)) continue;
        if (watching && seat == 1)
            takeWatchedRed(now, message, world);
        else
            take(now, message, world);
    }
    if (link) takeSeat();
}

// Over a room our colour is the seat the relay gave; hello says it once it is known.
void NetDuel::takeSeat() {
    if (helloSent || watching || link->seat() < 0) return;
    ownSide = link->seat();
    helloSent = true;
    send(DuelMessage::hello(ownSide, ownComputer));
}

// A spectator takes red's messages as a red machine takes its own player's: inputs and frontier
// as sent; red's hashes and map wishes are blue's to answer.
void NetDuel::takeWatchedRed(double now, const DuelMessage& m, DuelWorld& world) {
    const bool playing = phase == Phase::Playing;
    switch (m.kind) {
    case DuelMessage::Hello:
        helloFrom[1] = true;
        ownComputer = m.skill;
        return;
    case DuelMessage::Input:
        if (!playing || !takeInput(m, own, ownFrontier, ownSide)) return end(now, brokenText, world);
        return;
    case DuelMessage::Frontier:
        ownFrontier = std::max(ownFrontier, m.tick);
        return;
    case DuelMessage::Hash:
    case DuelMessage::MapRequest:
        return;
    default:
        return end(now, brokenText, world);
    }
}

void NetDuel::take(double now, const DuelMessage& m, DuelWorld& world) {
    const int peerSide = 1 - ownSide;
    const bool playing = phase == Phase::Playing;
    switch (m.kind) {
    case DuelMessage::Hello:
        if (m.side == ownSide) return tellSameSide(world);
        helloFrom[1 - ownSide] = true;
        peerComputer = m.skill;
        return;
    case DuelMessage::Session:
        if (ownSide != 1 || playing) return end(now, brokenText, world);
        return startPlaying(now, m.seed, m.rules, world);
    case DuelMessage::Input:
        if (!playing || !takeInput(m, peer, peerFrontier, peerSide)) return end(now, brokenText, world);
        return;
    case DuelMessage::MapPart:
        if (!playing || peerSide != 0 || !takeMapPart(m)) return end(now, brokenText, world);
        return;
    case DuelMessage::MapRequest:
        if (!playing || ownSide != 0) return end(now, brokenText, world);
        world.nextMapRequested();
        return;
    case DuelMessage::Frontier:
        if (m.tick > peerFrontier) peerFrontierAt = now;
        peerFrontier = std::max(peerFrontier, m.tick);
        return;
    case DuelMessage::Hash:
        if (!playing || m.tick == 0 || m.tick % hashInterval != 0) return end(now, brokenText, world);
        return takeHash(now, m.tick, m.hash, world, false);
    default:
        return end(now, brokenText, world);
    }
}

// A side's input for its queue: at or after its frontier and its last input, moving only its own
// player's keys. False when it breaks those rules.
bool NetDuel::takeInput(const DuelMessage& m, std::vector<Scheduled>& queue, uint32_t frontier, int player) {
    if (m.tick < frontier || (!queue.empty() && m.tick < queue.back().tick) ||
        (isKeyInput(m.input) && m.input.player != player))
        return false;
    queue.push_back({m.tick, m.input, false});
    return true;
}

// A part of blue's map: parts come in order; the last one schedules the whole text at its tick.
bool NetDuel::takeMapPart(const DuelMessage& m) {
    const bool first = m.offset == 0;
    if (first) {
        incomingMap.tick = m.tick;
        incomingMap.text.clear();
        incomingMapSize = m.mapSize;
    }
    const bool continues =
        m.offset == incomingMap.text.size() && m.tick == incomingMap.tick && m.mapSize == incomingMapSize;
    if (!continues || m.tick < peerFrontier || (!peer.empty() && m.tick < peer.back().tick)) return false;
    incomingMap.text.append(reinterpret_cast<const char*>(m.part), m.partSize);
    if (incomingMap.text.size() == incomingMapSize) {
        peerMaps.push_back(incomingMap);
        peer.push_back({m.tick, WorldInput(), true});
    }
    return true;
}

// Our hash (ours true) or the peer's for `tick`; a different hash for the same tick ends the duel.
void NetDuel::takeHash(double now, uint32_t tick, uint64_t hash, DuelWorld& world, bool ours) {
    const int slot = int(tick / hashInterval % hashSlots);
    HashSlot& mine = (ours ? ownHashes : peerHashes)[slot];
    const HashSlot& theirs = (ours ? peerHashes : ownHashes)[slot];
    mine = {tick, hash};
    if (theirs.tick == tick && theirs.hash != hash) {
        std::printf("network: world hashes differ at tick %u\n", tick);
        end(now, desyncText, world);
    }
}

void NetDuel::startPlaying(double now, uint64_t seed, const WorldRules& rules, DuelWorld& world) {
    phase = Phase::Playing;
    nextTick = ownFrontier = peerFrontier = hurriedFrontier = 0;
    peerFrontierAt = now;
    ticksOwed = 0;
    lastTickAt = now;
    stallShown = false;
    own.clear();
    peer.clear();
    ownMaps.clear();
    peerMaps.clear();
    std::fill(std::begin(ownHashes), std::end(ownHashes), HashSlot());
    std::fill(std::begin(peerHashes), std::end(peerHashes), HashSlot());
    world.startDuel(seed, rules);
    if (!watching) world.duelNotice(startedText[ownSide], false);
    std::printf("network: duel started, this machine %s %s\n", watching ? "watches" : "plays",
                watching ? "both" : sideNames[ownSide]);
    std::fflush(stdout);
    if (ownSide == 0) {
        send(DuelMessage::session(seed, rules));
        submitMap(world.currentMapText());
    }
}

void NetDuel::advanceFrontier() {
    if (watching) return; // red's own frontier comes from red
    const uint32_t frontier = inputTick();
    if (frontier == ownFrontier) return;
    ownFrontier = frontier;
    send(DuelMessage::frontier(ownFrontier));
}

void NetDuel::runTicks(double now, int ticksDue, DuelWorld& world, bool unseen) {
    advanceFrontier();
    ticksOwed = unseen ? maxTicksUnseen : std::min(ticksOwed + std::max(ticksDue, 0), maxTicksOwed);
    bool ran = false;
    while (phase == Phase::Playing && ticksOwed > 0 && nextTick < ownFrontier && nextTick < peerFrontier) {
        runOneTick(now, world, !unseen);
        --ticksOwed;
        ran = true;
    }
    if (phase != Phase::Playing) return;
    if (unseen) ticksOwed = 0;
    if (ticksOwed > 0) ++framesWaited;
    advanceFrontier();
    if (ran) {
        lastTickAt = now;
        if (stallShown) world.duelNotice(resumedText, false);
        stallShown = false;
    } else if (ticksOwed > 0 && now - lastTickAt > stallNotice && !stallShown) {
        ++stalls;
        stallShown = true;
        world.duelNotice(waitingText, false);
    }
}

void NetDuel::runOneTick(double now, DuelWorld& world, bool shown) {
    // Blue's inputs first, then red's: the same order on both machines.
    applyScheduled(ownSide == 0 ? own : peer, ownSide == 0 ? ownMaps : peerMaps, world);
    applyScheduled(ownSide == 0 ? peer : own, ownSide == 0 ? peerMaps : ownMaps, world);
    world.runTick(shown);
    ++nextTick;
    if (nextTick % hashInterval == 0) {
        const uint64_t hash = world.playedWorld().stateHash();
        send(DuelMessage::hashAt(nextTick, hash));
        takeHash(now, nextTick, hash, world, true);
    }
}

void NetDuel::applyScheduled(std::vector<Scheduled>& queue, std::vector<PendingMap>& maps, DuelWorld& world) {
    size_t applied = 0;
    for (; applied < queue.size() && queue[applied].tick == nextTick; ++applied) {
        if (queue[applied].map) {
            world.applyMap(maps.front().text);
            maps.erase(maps.begin());
        } else {
            world.applyInput(queue[applied].input);
        }
    }
    queue.erase(queue.begin(), queue.begin() + long(applied));
}

void NetDuel::checkLink(double now, DuelWorld& world) {
    if (phase == Phase::Ended || link->state(now) != LinkState::Lost) return;
    Ending failed;
    if (link->failure(failed.notice, failed.log)) return end(now, failed, world);
    if (link->peerLeft() && link->awaitAnotherPeer(world)) return awaitAnother();
    end(now, link->peerLeft() ? leftText : silentText, world);
}

// The peer left a room that stays open (the link has said so): this duel is over, and the next
// starts when another takes the seat, its hello first.
void NetDuel::awaitAnother() {
    phase = Phase::Waiting;
    waitingShown = true; // the link's notice stays on the bar
    helloSent = watching;
    helloFrom[0] = helloFrom[1] = false;
    peerComputer = 0;
}

// A peer that plays our side is told so by its own copy too; both wait on quietly, for a peer of
// the other side once this one leaves. Its hello comes once, so this is said once a peer.
void NetDuel::tellSameSide(DuelWorld& world) {
    std::printf("network: the peer plays %s too; waiting for one that plays %s\n", sideNames[ownSide],
                sideNames[1 - ownSide]);
    std::fflush(stdout);
    world.duelNotice(TextId::PeerPlaysSameSide, false);
}

void NetDuel::end(double now, const Ending& ending, DuelWorld& world) {
    std::printf("%s\n", ending.log.c_str());
    if (link) link->flush(now); // what we queued (a hash, a hello) tells the peer why, before the goodbye
    close();
    phase = Phase::Ended;
    endedAt = now;
    world.duelNotice(ending.notice, true);
}

std::string NetDuel::summary() const {
    const std::string linkSummary = link ? link->summary() : "network: no link";
    return linkSummary + ", " + std::to_string(stalls) + " stalls, " + std::to_string(framesWaited) +
           " frames waited, input delay " + std::to_string(inputDelay) + " ticks";
}
