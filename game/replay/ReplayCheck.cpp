/*
 * Replays a recorded session in a bare World and compares its end with the recorded one.
 * checkReplayFile loads the file, builds the world from the replay's seed and rules, and hands it
 * to playReplay, which alternates applyDueEntries with single ticks. Both ends then pass through
 * endLines and are compared as text.
 */
#include "game/replay/ReplayCheck.h"

#include "engine/resources/DataFile.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
const char* const playerNames[2] = {"blue", "red"};
const size_t largestReplayBytes = 64 * 1024 * 1024; // far beyond a day of play
} // namespace

size_t applyDueEntries(const Replay& replay, size_t next, World& world) {
    // Ticks are matched by equality, so this must be called at each tick count: an entry whose
    // tick has already passed would stop the loop and hold back all those behind it. Entries of
    // the same tick go in by list order.
    for (; next < replay.entries.size() && replay.entries[next].tick == world.ticks(); ++next) {
        const ReplayEntry& entry = replay.entries[next];
        if (entry.isMap)
            world.loadMap(entry.mapText);
        else
            world.apply(entry.input);
    }
    return next;
}

void playReplay(const Replay& replay, World& world) {
    size_t next = 0;
    while (true) {
        next = applyDueEntries(replay, next, world);
        // Tested after the entries are applied, so those at endTick itself still reach the world.
        // With endTick 0, the entries of tick 0 are applied and no tick runs.
        if (world.ticks() >= replay.endTick) break;
        world.tick();
        world.clearEvents();
    }
}

bool loadReplayFile(const char* path, Replay& replay) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure)) {
        std::fprintf(stderr, "zapra: cannot read the replay %s (%s)\n", path,
                     failure ? failure.message().c_str() : "not a regular file");
        return false;
    }
    if (std::filesystem::file_size(path, failure) > largestReplayBytes) {
        std::fprintf(stderr, "zapra: the replay %s is corrupt: far too large\n", path);
        return false;
    }
    std::string bytes;
    // Cleared so that a value left by an earlier call is not reported as the cause of a failed
    // read.
    errno = 0;
    if (!DataFile::read(path, largestReplayBytes, bytes)) {
        std::fprintf(stderr, "zapra: cannot read the replay %s (%s)\n", path,
                     errno ? std::strerror(errno) : "read error");
        return false;
    }
    std::string why;
    const ReplayStatus status =
        decodeReplay(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), replay, why);
    // Ok would also get the last wording, but the function returns before printing it.
    const char* what = status == ReplayStatus::Truncated      ? "is truncated"
                       : status == ReplayStatus::OtherVersion ? "is of another version"
                                                              : "is corrupt";
    if (status == ReplayStatus::Ok) return true;
    std::fprintf(stderr, "zapra: the replay %s %s: %s\n", path, what, why.c_str());
    return false;
}

namespace {

// The three lines of a check: the winner, the ticks and the state hash.
std::string endLines(int winner, uint64_t ticks, uint64_t hash) {
    // The longest text is 13 + 28 + 29 = 70 characters, with a 20-digit tick count.
    char lines[128];
    std::snprintf(lines, sizeof lines, "winner: %s\nticks: %" PRIu64 "\nstate hash: %016" PRIx64 "\n",
                  winner >= 0 ? playerNames[winner] : "none", ticks, hash);
    return lines;
}

// The rules the replay was played with, named as config.ini names them.
void printRules(const WorldRules& rules) {
    std::printf("rules: start_health = %d, max_health = %d, wind = %d, craters = %d, sudden_death = %d, "
                "specials = %d\n",
                rules.startHealth, rules.maxHealth, rules.wind, rules.craters ? 1 : 0, rules.suddenDeath,
                rules.specials ? 1 : 0);
}

} // namespace

int checkReplayFile(const char* path) {
    Replay replay;
    if (!loadReplayFile(path, replay)) return 2;
    printRules(replay.rules);
    World world(replay.seed, replay.rules);
    playReplay(replay, world);
    const std::string played = endLines(world.winnerIndex(), world.ticks(), world.stateHash());
    const std::string recorded = endLines(replay.winner, replay.endTick, replay.finalHash);
    std::fputs(played.c_str(), stdout);
    // One comparison covers winner, ticks and hash; any negative winner reads "none" on both
    // sides.
    if (played == recorded) return 0;
    std::printf("this replay plays differently from the recorded game, which ended with\n%s",
                recorded.c_str());
    return 1;
}
