// The game application showing a recorded session in its window.
#include "game/GameApp.h"

#include "game/Settings.h"
#include "game/gui/Gui.h"
#include "game/replay/ReplayCheck.h"
#include "game/replay/ReplayMapLabel.h"
#include "game/world/Terrain.h"

namespace {

// The tick of the last round start in the session (0 when there is none).
uint64_t lastRoundStart(const Replay& replay) {
    uint64_t tick = 0;
    for (const ReplayEntry& entry : replay.entries)
        if (!entry.isMap && entry.input.kind == WorldInput::StartRound) tick = entry.tick;
    return tick;
}

} // namespace

void GameApp::watchReplay(const Replay& watched) {
    replay = &watched;
}

// Called from onInit instead of a new session: the world of the recording, played unseen up to
// the start of its last round, its ground and map shown.
void GameApp::startWatching() {
    world.reset(replay->seed, replay->rules);
    replayNext = 0;
    score = MatchScore(Settings::instance().rounds_to_win);
    const uint64_t start = lastRoundStart(*replay);
    while (world.ticks() < start) {
        feedReplayEntries();
        world.tick();
        followScore(); // the rounds won before the one shown count as they did live
    }
    showScore();
    gui->showMainMenu(false);
    announce("%s", text(TextId::WatchingReplay));
}

// The recording's inputs and maps that belong before the next tick; a map is shown and named.
void GameApp::feedReplayEntries() {
    const std::vector<ReplayEntry>& entries = replay->entries;
    for (size_t k = replayNext; k < entries.size() && entries[k].tick == world.ticks(); ++k) {
        if (!entries[k].isMap) continue;
        terrain->loadMapText(entries[k].mapText);
        gui->getMapLabel()->setText(replayMapLabel(entries[k].mapText, terrain->mapList()).c_str());
    }
    replayNext = applyDueEntries(*replay, replayNext, world);
}
