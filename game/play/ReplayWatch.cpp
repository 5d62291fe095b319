#include "game/play/ReplayWatch.h"

#include "game/play/PlayHost.h"
#include "game/play/Stage.h"
#include "game/replay/ReplayCheck.h"
#include "game/show/Announcer.h"

namespace {

// The tick of the last round start in the session (0 when there is none).
uint64_t lastRoundStart(const Replay& replay) {
    uint64_t tick = 0;
    for (const ReplayEntry& entry : replay.entries)
        if (!entry.isMap && entry.input.kind == WorldInput::StartRound) tick = entry.tick;
    return tick;
}

} // namespace

ReplayWatch::ReplayWatch(Stage& stage, PlayHost& host, const Replay& replay)
    : stage(stage), host(host), replay(replay) {}

void ReplayWatch::begin() {
    stage.record(nullptr);
    stage.startSession(replay.seed, replay.rules);
    next = 0;
    const uint64_t start = lastRoundStart(replay);
    while (stage.world().ticks() < start) {
        feedDueEntries();
        stage.tickUnseen(); // the rounds won before the one shown count as they did live
    }
    stage.announcer().showScore();
    host.closeMenu();
    runFrame(1); // the shown round starts, with its own line on the bar, which the notice replaces
    host.notice(TextId::WatchingReplay, false);
}

void ReplayWatch::runFrame(int ticksDue) {
    for (int k = 0; k < ticksDue; ++k) {
        feedDueEntries();
        stage.tick();
    }
}

void ReplayWatch::feedDueEntries() {
    const std::vector<ReplayEntry>& entries = replay.entries;
    for (size_t k = next; k < entries.size() && entries[k].tick == stage.world().ticks(); ++k)
        if (entries[k].isMap) host.showMap(entries[k].mapText);
    next = applyDueEntries(replay, next, stage.world());
}
