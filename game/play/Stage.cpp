/*
 * Applies inputs, maps and ticks to the world and drains the events they leave. Inputs and maps
 * are recorded first, then applied, then shown; ticks are not recorded, since a replay runs them
 * itself. Both ways of handling events end in clearEvents(), so none is shown or counted twice. A
 * recorder must be set with record() before startSession(), or its recording is not started.
 */
#include "game/play/Stage.h"

#include "game/BrowserPage.h"
#include "game/Folders.h"
#include "game/Settings.h"
#include "game/play/ComputerSeats.h"
#include "game/replay/ReplayRecorder.h"
#include "game/show/Announcer.h"
#include "game/show/EventShow.h"

#include <chrono>
#include <cstdio>
#include <ctime>

Stage::Stage(World& world, EventShow& show, Announcer& announcer)
    : played(world), show(show), words(announcer) {}

void Stage::startSession(uint64_t seed, const WorldRules& rules) {
    played.reset(seed, rules);
    show.showAmmo(played); // not the last session's until a round starts
    if (recording) recording->start(Replay::thisGameVersion, seed, played.rules());
    words.startScore(Settings::instance().rounds_to_win);
}

void Stage::startSessionHere(ReplayRecorder& recorder, ComputerSeats& seats) {
    const Settings& settings = Settings::instance();
    // A steady clock may count from the machine's start, so the wall time is mixed in to make
    // equal seeds unlikely.
    const uint64_t seed =
        uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ uint64_t(std::time(nullptr));
    record(&recorder);
    startSession(seed, settings.rules());
    seats.seat(settings.cpu_players, settings.cpu_skill);
}

void Stage::apply(const WorldInput& input) {
    // Stamped with the ticks already run: an input recorded at 120 is applied again once the
    // replayed world has run 120 ticks.
    if (recording) recording->recordInput(played.ticks(), input);
    played.apply(input);
    showEvents();
}

void Stage::applyMap(const std::string& mapText) {
    if (recording) recording->recordMap(played.ticks(), mapText);
    played.loadMap(mapText);
    showEvents();
}

void Stage::tick() {
    played.tick();
    showEvents();
}

void Stage::tickUnseen() {
    played.tick();
    // Only the score follows these events, so a round won here writes no replay.
    for (int i = 0; i < played.eventCount(); ++i)
        words.followScore(played.events()[i]);
    if (played.eventCount() > 0) show.showAmmo(played); // the counters stay true to the world
    played.clearEvents();
}

void Stage::showEvents() {
    for (int i = 0; i < played.eventCount(); ++i) {
        const WorldEvent& event = played.events()[i];
        show.show(played, event);
        if (event.kind == WorldEvent::RoundWon) writeReplay(event.player);
    }
    played.clearEvents();
}

void Stage::writeReplay(int winnerIndex) {
    if (!recording || !Settings::instance().record_replays) return;
    recording->finish(played.ticks(), winnerIndex, played.stateHash());
    const std::string path = recording->write(Folders::program().outputPath("replays"));
    if (path.empty()) return;
    std::printf("Replay: %s\n", path.c_str());
    std::fflush(stdout);
    BrowserPage::offerReplay(path);
}
