// Writes replays for comparing builds, each recorded by the game's own recorder:
//   replay_maker FOLDER DATA_FOLDER RANDOM_COUNT TICKS
// FOLDER/computer-MAP-MODE.zrp: a round of the computer against itself on each map of DATA_FOLDER
// in each mode; FOLDER/random-N.zrp (N = 1..RANDOM_COUNT): TICKS ticks of random keys of both
// players, bonuses, pauses, height edits and new rounds, from seed N.
#include "game/replay/ComputerRound.h"
#include "game/replay/ReplayRecorder.h"
#include "game/world/RoundRandom.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 21600 ticks: 180 seconds at 120 ticks each.
const uint64_t computerTickLimit = 120 * 180; // three minutes of play

bool writeFile(const std::string& path, const Replay& replay) {
    const std::vector<uint8_t> bytes = encodeReplay(replay);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file that could not be opened leaves the stream in a failed state, so that case is
    // reported here as well.
    if (out) return true;
    std::fprintf(stderr, "replay_maker: cannot write %s\n", path.c_str());
    return false;
}

std::vector<std::filesystem::path> mapFiles(const std::string& dataFolder) {
    std::vector<std::filesystem::path> maps;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
        if (entry.path().extension() == ".map") maps.push_back(entry.path());
    // Directory iteration has no set order. Sorting matters because random sessions choose their
    // map by index, so the same number gets the same map for the same folder.
    std::sort(maps.begin(), maps.end());
    return maps;
}

std::string textOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One random change a tick at most: mostly keys, now and then the rest of what play can bring.
WorldInput randomInput(RoundRandom& random, bool& keyHeld) {
    // Out of 1000 rolls, 2 start a round, 2 set the pause, 4 spawn a bonus, 2 edit a height and
    // the other 990 are keys.
    const int roll = random.below(1000);
    if (roll < 2) return WorldInput::startRound(RoundMode(random.below(roundModeCount)));
    if (roll < 4) return WorldInput::setPaused(random.below(2) == 1);
    if (roll < 8) return WorldInput::spawnBonus();
    if (roll < 10) return WorldInput::editHeight(random.below(21), random.below(2) ? 1 : -1);
    const int player = random.below(2);
    const PlayerKey key = PlayerKey(random.below(playerKeyCount));
    // Two of three key inputs are presses, so keys tend to be down more than up.
    keyHeld = random.below(3) != 0;
    return keyHeld ? WorldInput::keyDown(player, key) : WorldInput::keyUp(player, key);
}

Replay randomSession(uint64_t seed, const std::string& mapText, uint64_t ticks) {
    // The inputs have their own generator, started from a different number than the world's: seed
    // 1 gives 7920 here and 1 there.
    RoundRandom random(seed * 7919 + 1);
    World world(seed, WorldRules());
    ReplayRecorder recorder;
    recorder.start(Replay::thisGameVersion, seed, world.rules());
    recorder.recordMap(0, mapText);
    world.loadMap(mapText);
    // Every input goes through here, so the recording and the world get the same ones. The tick is
    // noted before the input is applied; an apply that bypassed the recorder would make the replay
    // diverge.
    const auto feed = [&](const WorldInput& input) {
        recorder.recordInput(world.ticks(), input);
        world.apply(input);
    };
    feed(WorldInput::startRound(RoundMode(random.below(roundModeCount))));
    feed(WorldInput::setPaused(false));
    while (world.ticks() < ticks) {
        bool keyHeld = false;
        // On average one input every 8 ticks, about 15 a second.
        if (random.below(8) == 0) feed(randomInput(random, keyHeld));
        // A finished round is restarted after 240 ticks on average, about two seconds, so the
        // session does not stay idle until its end.
        if (world.state == RoundOver && random.below(240) == 0) feed(WorldInput::startRound(BombRound));
        world.tick();
        world.clearEvents();
    }
    // The winner and the state hash are read after the last tick, so they describe the final
    // state.
    return recorder.finish(world.ticks(), world.winnerIndex(), world.stateHash());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: replay_maker FOLDER DATA_FOLDER RANDOM_COUNT TICKS\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    // Text that is not a number counts as 0, which leaves out the random replays.
    const int randomCount = std::atoi(argv[3]);
    const uint64_t ticks = std::strtoull(argv[4], nullptr, 10);
    std::filesystem::create_directories(folder);
    const std::vector<std::filesystem::path> maps = mapFiles(argv[2]);
    // This also protects the remainder by maps.size() below from a division by zero.
    if (maps.empty()) {
        std::fprintf(stderr, "replay_maker: no maps in %s\n", argv[2]);
        return 1;
    }
    // Indexed by the numeric value of RoundMode, so the names must follow the order of that enum.
    const char* const modeNames[roundModeCount] = {"bombs", "rockets"};
    for (const auto& map : maps)
        for (int mode = 0; mode < roundModeCount; ++mode) {
            const Replay round = recordComputerRound(uint64_t(mode) + 1, textOf(map), RoundMode(mode), 3,
                                                     computerTickLimit);
            // For tepeler.map in mode 0 this gives computer-tepeler-bombs.zrp.
            const std::string name = "computer-" + map.stem().string() + "-" + modeNames[mode] + ".zrp";
            if (!writeFile(folder + "/" + name, round)) return 1;
        }
    for (int n = 1; n <= randomCount; ++n) {
        // Takes the maps in turn: with four maps, sessions 1 to 4 use indices 1, 2, 3 and 0.
        const std::string mapText = textOf(maps[size_t(n) % maps.size()]);
        if (!writeFile(folder + "/random-" + std::to_string(n) + ".zrp", randomSession(uint64_t(n), mapText, ticks)))
            return 1;
    }
    return 0;
}
