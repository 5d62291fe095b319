/*
 * Collects a session in one Replay held in memory and writes it out as a file. Entries are kept in
 * the order of the calls and not sorted, so callers must record with ticks that never decrease.
 * finish only stamps the ending on the session: recording may go on after it, and a later finish
 * replaces the earlier ending. write encodes whatever is held at that moment.
 */
#include "game/replay/ReplayRecorder.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

void ReplayRecorder::start(const std::string& gameVersion, uint64_t seed, const WorldRules& rules) {
    // A fresh Replay also resets the ending, so the winner is -1 again until finish.
    replay = Replay();
    replay.gameVersion = gameVersion;
    replay.seed = seed;
    replay.rules = rules;
}

void ReplayRecorder::recordInput(uint64_t tick, const WorldInput& input) {
    ReplayEntry entry;
    entry.tick = tick;
    entry.input = input;
    replay.entries.push_back(entry);
}

void ReplayRecorder::recordMap(uint64_t tick, const std::string& mapText) {
    ReplayEntry entry;
    entry.tick = tick;
    entry.isMap = true;
    entry.mapText = mapText;
    replay.entries.push_back(std::move(entry));
}

const Replay& ReplayRecorder::finish(uint64_t endTick, int winner, uint64_t finalHash) {
    replay.endTick = endTick;
    replay.winner = winner;
    replay.finalHash = finalHash;
    return replay;
}

std::string ReplayRecorder::write(const std::string& folder) const {
    std::error_code failure;
    // A folder that already exists is not a failure.
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        std::fprintf(stderr, "Replay not saved: cannot create %s (%s)\n", folder.c_str(),
                     failure.message().c_str());
        return "";
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string name = folder + "/zapra-" + stamp;
    std::string path = name + ".zrp";
    // A second file in the same second gets the suffix "-2", a third "-3".
    for (int n = 2; std::filesystem::exists(path); ++n) // two rounds in one second
        path = name + "-" + std::to_string(n) + ".zrp";
    const std::vector<uint8_t> bytes = encodeReplay(replay);
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes what is still buffered, so a full disk may show only here; the file is
    // closed after a short write too.
    if (file && std::fclose(file) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "Replay not saved: cannot write %s\n", path.c_str());
        return "";
    }
    return path;
}
