// How fast `zapra --replay FILE --check` plays: ticks per second of the world alone.
//   zapra_replay_bench [FILE]
// Without a file it records a typical round first: the computer against itself at skill 2, with
// bombs, on data/tepeler.map (run from the repository root). Each run plays the whole replay in a
// new world; the best of five is reported, with the ticks and how long a second of play takes.
#include "engine/resources/DataFile.h"
#include "game/replay/ComputerRound.h"
#include "game/replay/ReplayCheck.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>

namespace {

const int runs = 5;

bool typicalRound(Replay& replay) {
    std::string map;
    if (!DataFile::read("data/tepeler.map", DataFile::textLimit, map)) {
        std::fprintf(stderr, "zapra_replay_bench: run it from the repository root (data/tepeler.map)\n");
        return false;
    }
    replay = recordComputerRound(2026, map, BombRound, 2, uint64_t(120) * 600);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Replay replay;
    if (argc > 1 ? !loadReplayFile(argv[1], replay) : !typicalRound(replay)) return 2;
    double best = 1e30;
    uint64_t hash = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        World world(replay.seed, replay.rules);
        playReplay(replay, world);
        hash = world.stateHash();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double ticksPerSecond = double(replay.endTick) / best;
    std::printf("replay: %" PRIu64 " ticks (%.1f s of play), %zu inputs, winner %d, hash %016" PRIx64 "%s\n",
                replay.endTick, double(replay.endTick) * World::tickSeconds, replay.entries.size(),
                replay.winner, hash, hash == replay.finalHash ? "" : " (differs from the recorded one!)");
    std::printf("--check plays %.0f ticks per second (%.0fx real time); best of %d runs: %.2f ms\n",
                ticksPerSecond, ticksPerSecond * World::tickSeconds, runs, best * 1000);
    return 0;
}
