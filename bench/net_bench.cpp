// Network play on this machine: two duels over loopback, each in its own thread with its own
// 60 Hz frame loop as two copies of the game would have, at several input delays. Prints, for
// each delay, the share of frames that had to wait for the peer (the delay the two settle at is
// the smallest with none), and what the duel costs per frame beyond the world's own ticks.
#include "game/net/HeadlessDuelWorld.h"
#include "game/net/NetDuel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
const double frameSeconds = 1.0 / 60;
const int ticksPerFrame = 2; // World::tickSeconds is 1/120 s
const int warmUpFrames = 60;
const int measuredFrames = 240;

// A side's world that also times its ticks, so the duel's own cost can be told apart.
class TimedWorld : public HeadlessDuelWorld {
public:
    double tickSeconds = 0;
    void runTick(bool shown) override {
        const auto start = Clock::now();
        HeadlessDuelWorld::runTick(shown);
        tickSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
};

struct SideResult {
    int waitingFrames = 0;
    double overheadSeconds = 0, worstOverhead = 0;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One copy's frame loop: connect, blue starts a round, the player walks and aims by a pattern.
void playSide(int side, int delayMs, int recvPort, int sendPort, const std::string& map,
              std::atomic<bool>& go, SideResult& result) {
    NetDuel duel(side, delayMs);
    TimedWorld world;
    world.mapText = map;
    std::string error;
    if (!duel.open("127.0.0.1", sendPort, recvPort, error)) {
        std::fprintf(stderr, "net_bench: %s\n", error.c_str());
        return;
    }
    while (!go)
        std::this_thread::yield();
    const auto start = Clock::now();
    for (int frame = 0; frame < warmUpFrames + measuredFrames; ++frame) {
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(frame * frameSeconds)));
        if (duel.playing() && side == 0 && frame == warmUpFrames / 2)
            duel.submit(WorldInput::startRound(BombRound));
        if (duel.playing() && frame % 20 == 0) {
            const PlayerKey key = PlayerKey(frame / 20 % 4);
            duel.submit(frame / 20 % 2 ? WorldInput::keyUp(side, key) : WorldInput::keyDown(side, key));
        }
        const size_t ticksBefore = world.hashes.size();
        const double tickTimeBefore = world.tickSeconds;
        const auto frameStart = Clock::now();
        duel.frame(secondsSince(start), ticksPerFrame, world);
        const double overhead = secondsSince(frameStart) - (world.tickSeconds - tickTimeBefore);
        if (frame < warmUpFrames) continue;
        if (world.hashes.size() == ticksBefore) ++result.waitingFrames;
        result.overheadSeconds += overhead;
        result.worstOverhead = std::max(result.worstOverhead, overhead);
    }
    duel.close();
}

std::string shippedMap() {
    std::ifstream in("data/tepeler.map");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main() {
    const std::string map = shippedMap();
    std::printf("delay ms  delay ticks  frames waiting (blue, red)  duel cost per frame: mean, worst (us)\n");
    int port = 47310;
    for (const int delayMs : {8, 17, 25, 33, 50, 100}) {
        SideResult results[2];
        std::atomic<bool> go(false);
        std::thread blue(playSide, 0, delayMs, port, port + 1, map, std::ref(go), std::ref(results[0]));
        std::thread red(playSide, 1, delayMs, port + 1, port, map, std::ref(go), std::ref(results[1]));
        go = true;
        blue.join();
        red.join();
        port += 2;
        const double mean =
            (results[0].overheadSeconds + results[1].overheadSeconds) / (2.0 * measuredFrames);
        const double worst = std::max(results[0].worstOverhead, results[1].worstOverhead);
        std::printf("%8d  %11d  %10d, %3d of %d        %8.1f, %8.1f\n", delayMs,
                    std::max(1, int(delayMs * 120 / 1000.0 + 0.5)), results[0].waitingFrames,
                    results[1].waitingFrames, measuredFrames, mean * 1e6, worst * 1e6);
    }
    return 0;
}
