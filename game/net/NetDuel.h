#pragma once
// A duel over the network in lockstep: both machines run the same deterministic world tick by
// tick. Each sends its own player's inputs tagged with the tick they take effect at, the input
// delay ahead, and a tick runs only once both sides' inputs for it are known. Blue chooses the
// seed, the rules and the map, whose text travels with it; either side may start a round. Every
// hashInterval ticks both exchange a hash of the world; a mismatch ends the duel. When the peer
// leaves or goes silent the duel ends and a new one is awaited. A peer that plays the same side,
// ports in config.ini that cannot pair up, are told once while the wait goes on. Over an online
// room's relay the colour is the seat the room gives; when the other seat is left the room waits
// for it to be taken again, and a new duel starts then; when the room is lost nothing more is
// awaited. A spectator (watching) plays both sides' inputs as they come, runs the room's past
// unseen, sends nothing, and follows each duel of the room.
// Single-threaded, non-blocking.
#include "game/net/DuelLink.h"
#include "game/net/DuelMessage.h"
#include "game/net/DuelWorld.h"
#include "game/net/NetLink.h"

#include <memory>
#include <string>
#include <vector>

class NetDuel {
public:
    static constexpr int hashInterval = 30;      // ticks between world hashes (a quarter second)
    static constexpr double stallNotice = 0.5;   // seconds without a tick before the player is told
    static constexpr double restartPause = 3.0;  // seconds between a duel's end and the next wait
    static constexpr int maxTicksOwed = 30;      // ticks a frame may catch up after a stall
    static constexpr int maxTicksUnseen = 20000; // ticks a spectator's frame may run of the past
    static constexpr int spectator = 2;          // the side of one who watches
    // The longest a link that gathers messages (a relay's, whose cost is by the frame) holds them:
    // about 20 sends a second instead of one every frame.
    static constexpr double maxGatherSeconds = 0.05;

    // side: 0 blue, 1 red, or spectator. delayMs: the input delay, at least one tick.
    // computerSkill: 1..3 when the computer plays this machine's player, else 0.
    NetDuel(int side, int delayMs, int computerSkill = 0,
            double silenceTimeout = NetLink::defaultSilenceTimeout);

    // Opens the link: listens on recvPort, talks to host:sendPort. False, with a reason, and what
    // failed in openFailure() (NetLink::openFailure).
    bool open(const char* host, int sendPort, int recvPort, std::string& error);
    TextId openFailure() const { return failedOpen; }
    // Plays over `link` (opening or open) the duels of a room: a new one each time the seat the
    // other side left is taken again; none once the link is lost.
    void openOn(std::unique_ptr<DuelLink> link);
    // The wait for the first duel is not said: the message bar keeps the line the player was just
    // shown (the room left for this one).
    void keepNoticeWhileWaiting() { waitingShown = true; }
    // Says goodbye to the peer and closes the link.
    void close();

    // This machine's own input: scheduled for its tick on both machines. Inputs for the other
    // player's keys are ignored, and so is the menu's pause (the menu does not pause a duel).
    void submit(const WorldInput& input);
    // The map to play (blue) or the wish for the next one (red).
    void submitMap(const std::string& mapText);

    // One frame at `now` (seconds): takes the peer's messages, starts the duel once both sides are
    // there, runs up to `ticksDue` ticks (more after a stall) whose inputs are known, and sends.
    void frame(double now, int ticksDue, DuelWorld& world);

    bool playing() const { return phase == Phase::Playing; }
    // The computer's skill (1..3) for player p when the computer plays it, on either machine, else 0.
    // Both machines run every computer player alike, so their keys need no sending (and no delay).
    int computerSkill(int p) const { return p == ownSide ? ownComputer : peerComputer; }
    int side() const { return ownSide; }
    bool isWatching() const { return watching; }
    // After a duel's end, a new link (UDP) is awaited; over a relay only a seat taken again.
    bool awaitsAnother() const { return reopens; }
    // The online room it plays in (DuelLink::room); false for none.
    bool room(RoomStatus& status) const { return link && link->room(status); }
    int delayTicks() const { return inputDelay; }
    // How long a gathering link may hold messages: half the input delay at most, since the other
    // half is the way to the peer (the duel hurries them when the peer will need them sooner).
    int gatherTicks() const;
    double gatherSeconds() const { return gatherTicks() * World::tickSeconds; }
    // Frames that ended with a tick due but waiting for the other side's inputs (0 in a smooth duel),
    // since the link was opened.
    long waitedFrames() const { return framesWaited; }
    // Counts for standard output: the link's datagrams, the stalls, the frames that waited, all
    // since the link was opened.
    std::string summary() const;

    struct Ending; // why a duel ended

private:
    enum class Phase { Waiting, Playing, Ended };
    struct Scheduled {
        uint32_t tick;
        WorldInput input;
        bool map; // true: the next of the side's pending maps instead of an input
    };
    struct PendingMap {
        uint32_t tick = 0;
        std::string text;
    };
    struct HashSlot {
        uint32_t tick = 0; // 0: none (no hash is taken before the first tick)
        uint64_t hash = 0;
    };
    static constexpr int hashSlots = 64;

    void openLink(double now, DuelWorld& world);
    void send(const DuelMessage& message);
    void takeMessages(double now, DuelWorld& world);
    void take(double now, const DuelMessage& m, DuelWorld& world);
    void takeWatchedRed(double now, const DuelMessage& m, DuelWorld& world);
    bool takeInput(const DuelMessage& m, std::vector<Scheduled>& queue, uint32_t frontier, int player);
    bool takeMapPart(const DuelMessage& m);
    void takeHash(double now, uint32_t tick, uint64_t hash, DuelWorld& world, bool ours);
    void startPlaying(double now, uint64_t seed, const WorldRules& rules, DuelWorld& world);
    void advanceFrontier();
    // unseen: every tick whose inputs are known, none shown (a spectator catching up).
    void runTicks(double now, int ticksDue, DuelWorld& world, bool unseen);
    void runOneTick(double now, DuelWorld& world, bool shown);
    void applyScheduled(std::vector<Scheduled>& queue, std::vector<PendingMap>& maps, DuelWorld& world);
    void checkLink(double now, DuelWorld& world);
    void takeSeat();
    void awaitAnother();
    void hurryIfDue(double now);
    void tellSameSide(DuelWorld& world);
    void end(double now, const Ending& ending, DuelWorld& world);
    uint32_t inputTick() const; // the tick an input submitted now takes effect at

    int ownSide; // a spectator keeps red's place, and takes red's inputs from the relay
    bool watching;
    int inputDelay;                    // ticks
    int ownComputer, peerComputer = 0; // computer skills, 0 for a person
    double silenceTimeout;
    std::string host;
    int sendPort = 0, recvPort = 0;
    TextId failedOpen = TextId::NetworkFailed;
    bool reopenFailureTold = false; // the link for the next duel could not open, and that was said
    std::unique_ptr<DuelLink> link; // none between a duel's end and the next wait
    bool reopens = true;            // a UDP duel awaits the next one
    Phase phase = Phase::Waiting;
    double endedAt = 0;
    double lastTickAt = 0;
    bool stallShown = false;
    bool waitingShown = false;
    bool helloSent = false;
    bool helloFrom[2] = {}; // by side: what a side says before its hello is not this duel's

    uint32_t nextTick = 0;        // the world's next tick
    uint32_t ownFrontier = 0;     // our inputs for every tick below it are sent
    uint32_t peerFrontier = 0;    // the peer's, as it told us
    double peerFrontierAt = 0;    // when it last moved
    uint32_t hurriedFrontier = 0; // ours when the link was last told to hurry
    int ticksOwed = 0;
    int stalls = 0;
    long framesWaited = 0;            // frames that ended with a due tick still waiting for the peer's inputs
    std::vector<Scheduled> own, peer; // by tick, in the order given
    std::vector<PendingMap> ownMaps, peerMaps;
    PendingMap incomingMap; // blue's map arriving in parts
    size_t incomingMapSize = 0;
    HashSlot ownHashes[hashSlots], peerHashes[hashSlots];
};
