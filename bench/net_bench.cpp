// Network play on this machine: two duels over loopback, each in its own thread with its own
// 60 Hz frame loop as two copies of the game would have, at several input delays: over UDP, then
// through an online room of a real relay (build/zapra-relay), its messages sent every frame or
// gathered as the game gathers them. Prints, for each, the share of frames that had to wait for
// the peer (the delay the two settle at is the smallest with none), and what the duel costs per
// frame beyond the world's own ticks.
//   zapra_net_bench [--relay PATH]
#include "bench/RelayChild.h"
#include "game/net/HeadlessDuelWorld.h"
#include "game/net/NetDuel.h"
#include "game/net/RelayLink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
const double frameSeconds = 1.0 / 60;
const int ticksPerFrame = 2; // World::tickSeconds is 1/120 s
const int warmUpFrames = 60; // of play, before the measured ones
const int measuredFrames = 240;
const int maxFrames = 1200; // a duel that does not start in time is left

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
    int waitingFrames = 0, measured = 0;
    long framesSent = 0; // through the relay while measured
    double overheadSeconds = 0, worstOverhead = 0;
};

// Where a side's duel goes: to a UDP port, or into a room of the relay (blue hosts it and hands
// its code to red, which joins).
struct Route {
    int recvPort = 0, sendPort = 0;
    int relayPort = 0; // 0: UDP
    double gatherSeconds = 0;
    std::promise<std::string>* roomCode = nullptr;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Opens the side's link once it can: UDP at once; blue's room at once, red's once blue has its code.
bool openRoute(NetDuel& duel, int side, const Route& route, double now, RelayLink*& room) {
    if (route.relayPort == 0) {
        std::string error;
        if (duel.open("127.0.0.1", route.sendPort, route.recvPort, error)) return true;
        std::fprintf(stderr, "net_bench: %s\n", error.c_str());
        return false;
    }
    std::string code;
    if (side == 1) {
        std::future<std::string> given = route.roomCode->get_future();
        if (given.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return false;
        code = given.get();
    }
    RelayUrl url;
    std::string error;
    RelayUrl::parse(("ws://127.0.0.1:" + std::to_string(route.relayPort)).c_str(), url, error);
    auto link = std::make_unique<RelayLink>(&RelayTransport::create, url,
                                            side == 0 ? RelayLink::Mode::Host : RelayLink::Mode::Join,
                                            code.c_str(), now, route.gatherSeconds);
    room = link.get();
    duel.openOn(std::move(link));
    return true;
}

// One copy's frame loop: connect, blue starts a round, the player walks and aims by a pattern.
void playSide(int side, int delayMs, const Route& route, const std::string& map, std::atomic<bool>& go,
              SideResult& result) {
    NetDuel duel(side, delayMs);
    TimedWorld world;
    world.mapText = map;
    while (!go)
        std::this_thread::yield();
    const auto start = Clock::now();
    RelayLink* room = nullptr;
    if (!openRoute(duel, side, route, 0, room)) return;
    bool codeGiven = route.relayPort == 0 || side == 1;
    int played = 0;
    for (int frame = 0; frame < maxFrames && result.measured < measuredFrames; ++frame) {
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(frame * frameSeconds)));
        if (!codeGiven && room->welcomed()) {
            route.roomCode->set_value(room->roomCode());
            codeGiven = true;
        }
        if (duel.playing()) ++played;
        if (side == 0 && played == warmUpFrames / 2) duel.submit(WorldInput::startRound(BombRound));
        if (duel.playing() && frame % 20 == 0) {
            const PlayerKey key = PlayerKey(frame / 20 % 4);
            duel.submit(frame / 20 % 2 ? WorldInput::keyUp(side, key) : WorldInput::keyDown(side, key));
        }
        const size_t ticksBefore = world.hashes.size();
        const double tickTimeBefore = world.tickSeconds;
        const auto frameStart = Clock::now();
        duel.frame(secondsSince(start), ticksPerFrame, world);
        const double overhead = secondsSince(frameStart) - (world.tickSeconds - tickTimeBefore);
        if (played < warmUpFrames) continue;
        if (room && result.measured == 0) result.framesSent = -room->framesSent();
        ++result.measured;
        if (world.hashes.size() == ticksBefore) ++result.waitingFrames;
        result.overheadSeconds += overhead;
        result.worstOverhead = std::max(result.worstOverhead, overhead);
    }
    if (room) result.framesSent += room->framesSent();
    duel.close();
}

std::string shippedMap() {
    std::ifstream in("data/tepeler.map");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Blue and red, each in its own thread, until both measured their frames.
void playDuel(int delayMs, const Route& blue, const Route& red, const std::string& map,
              SideResult results[2]) {
    std::atomic<bool> go(false);
    std::thread blueSide(playSide, 0, delayMs, std::cref(blue), std::cref(map), std::ref(go),
                         std::ref(results[0]));
    std::thread redSide(playSide, 1, delayMs, std::cref(red), std::cref(map), std::ref(go),
                        std::ref(results[1]));
    go = true;
    blueSide.join();
    redSide.join();
}

void printRow(const char* how, int delayMs, const SideResult results[2]) {
    const double mean = (results[0].overheadSeconds + results[1].overheadSeconds) /
                        std::max(1.0, double(results[0].measured + results[1].measured));
    const double worst = std::max(results[0].worstOverhead, results[1].worstOverhead);
    std::printf("%-22s %8d  %11d  %10d, %3d of %3d   %8.1f, %8.1f\n", how, delayMs,
                std::max(1, int(delayMs * 120 / 1000.0 + 0.5)), results[0].waitingFrames,
                results[1].waitingFrames, std::min(results[0].measured, results[1].measured), mean * 1e6,
                worst * 1e6);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const std::string relayPath =
        argc > 2 && std::string(argv[1]) == "--relay" ? argv[2] : "build/zapra-relay";
    const std::string map = shippedMap();
    std::printf(
        "%-22s delay ms  delay ticks  frames waiting (blue, red)  duel cost per frame: mean, worst (us)\n",
        "link");
    int port = 47310;
    for (const int delayMs : {8, 17, 25, 33, 50, 100}) {
        SideResult results[2];
        Route blue, red;
        blue.recvPort = red.sendPort = port;
        blue.sendPort = red.recvPort = port + 1;
        playDuel(delayMs, blue, red, map, results);
        port += 2;
        printRow("udp", delayMs, results);
    }
    RelayChild relay;
    if (!relay.start(relayPath)) {
        std::fprintf(stderr, "net_bench: cannot start %s\n", relayPath.c_str());
        return 1;
    }
    for (const int delayMs : {50, 100, 200}) {
        for (const bool gathered : {false, true}) {
            SideResult results[2];
            std::promise<std::string> code;
            Route blue, red;
            blue.relayPort = red.relayPort = relay.port();
            blue.gatherSeconds = red.gatherSeconds = gathered ? NetDuel(0, delayMs).gatherSeconds() : 0;
            blue.roomCode = red.roomCode = &code;
            playDuel(delayMs, blue, red, map, results);
            char how[64];
            std::snprintf(how, sizeof how, "relay, %.0f frames/s",
                          results[0].framesSent / (measuredFrames * frameSeconds));
            printRow(how, delayMs, results);
        }
    }
    return 0;
}
