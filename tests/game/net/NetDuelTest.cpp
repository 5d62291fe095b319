#include "game/net/NetDuel.h"
#include "game/net/HeadlessDuelWorld.h"
#include "game/net/UdpSocket.h"

#include "support/FreeUdpPort.h"
#include "support/LossyRelay.h"
#include "support/Occurrences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A side whose ground alone changes at one tick: the worlds part. Under the specials rule both
// sides load their players' next shots with specials at the same ticks, as crates would (which
// drop only after 25 s of play).
class DivergingDuelWorld : public HeadlessDuelWorld {
public:
    int secretHeightEditAt = -1;
    void runTick(bool shown) override {
        if (int(bare.ticks()) == secretHeightEditAt) bare.apply(WorldInput::editHeight(10, 1));
        if (bare.rules().specials && bare.state == Playing && bare.ticks() % 200 == 0)
            for (Player& p : bare.players)
                p.special = firstSpecial + int(bare.ticks() / 200 + uint64_t(p.index)) % specialCount;
        HeadlessDuelWorld::runTick(shown);
    }
};

std::string shippedMap(const char* name) {
    std::ifstream in(std::string(ZAPRA_SOURCE_DIR) + "/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keys a side presses on its own: blue starts a round with bombs, then each player walks, aims
// and fires by a fixed pattern of quarter seconds, as a person at the keyboard might.
struct KeyScript {
    bool roundAsked = false;
    int held = -1; // the PlayerKey held, or -1

    void press(NetDuel& duel, const World& world) {
        const int side = duel.side();
        if (side == 0 && !roundAsked) duel.submit(WorldInput::startRound(BombRound));
        roundAsked = true;
        const uint64_t t = world.ticks() + uint64_t(side * 15);
        if (world.ticks() < 40) return;
        const int step = int(t / 30 % 8);
        const int pattern[8] = {WalkRight, -1, AimUp, -1, Fire, -1, WalkLeft, -1};
        const int want = pattern[step];
        if (want == held) return;
        if (held >= 0) duel.submit(WorldInput::keyUp(side, PlayerKey(held)));
        if (want >= 0) duel.submit(WorldInput::keyDown(side, PlayerKey(want)));
        held = want;
    }
};

// Two sides of a duel in this process, straight or through a relay, played frame by frame.
struct DuelPair {
    DivergingDuelWorld worlds[2];
    std::unique_ptr<NetDuel> duels[2];
    std::unique_ptr<LossyRelay> relay;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool pumping[2] = {true, true};
    int ports[2] = {}; // where each side listens
    KeyScript scripts[2];

    DuelPair(bool throughRelay, double silenceTimeout = NetLink::defaultSilenceTimeout,
             int sides[2] = nullptr) {
        const int own[2] = {sides ? sides[0] : 0, sides ? sides[1] : 1};
        for (int i = 0; i < 2; ++i)
            duels[i] = std::make_unique<NetDuel>(own[i], 50, 0, silenceTimeout);
        worlds[0].mapText = shippedMap("kanyon.map");
        worlds[1].mapText = shippedMap("vadi.map");
        ports[0] = freeUdpPort();
        ports[1] = freeUdpPort();
        int peerPorts[2] = {ports[1], ports[0]};
        std::string error;
        if (throughRelay) {
            relay = std::make_unique<LossyRelay>();
            EXPECT_TRUE(relay->open(0, NetAddress{0x7f000001u, uint16_t(ports[0])}, 0,
                                    NetAddress{0x7f000001u, uint16_t(ports[1])}, LossyRelay::Conditions(),
                                    error))
                << error;
            peerPorts[0] = relay->portA();
            peerPorts[1] = relay->portB();
        }
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(duels[i]->open("127.0.0.1", peerPorts[i], ports[i], error)) << error;
    }

    // Both sides anew (the same sides), listening on recvPorts and sending to sendPorts.
    void reopen(const int recvPorts[2], const int sendPorts[2]) {
        for (int i = 0; i < 2; ++i) {
            const int side = duels[i]->side();
            duels[i].reset();
            duels[i] = std::make_unique<NetDuel>(side, 50);
            std::string error;
            EXPECT_TRUE(duels[i]->open("127.0.0.1", sendPorts[i], recvPorts[i], error)) << error;
        }
    }

    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // One frame of both sides: each lets its keys be pressed and runs the ticks 4 ms call for.
    void frame(bool scripted = true) {
        if (relay) relay->pump(now());
        for (int i = 0; i < 2; ++i) {
            if (!pumping[i]) continue;
            if (scripted && duels[i]->playing()) scripts[i].press(*duels[i], worlds[i].bare);
            duels[i]->frame(now(), 1, worlds[i]);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Frames until done() or 60 seconds (a loaded machine is slow; never a fixed wait).
    template <typename Done> bool playUntil(Done done, bool scripted = true) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            frame(scripted);
        }
        return true;
    }
};

// Plays until both sides ran `ticks` ticks, then compares their worlds' hashes tick by tick.
void expectSameWorldFor(DuelPair& pair, uint64_t ticks) {
    ASSERT_TRUE(pair.playUntil([&] {
        return pair.worlds[0].hashes.size() >= ticks && pair.worlds[1].hashes.size() >= ticks;
    })) << "blue at tick "
        << pair.worlds[0].hashes.size() << ", red at " << pair.worlds[1].hashes.size();
    const HeadlessDuelWorld &blue = pair.worlds[0], &red = pair.worlds[1];
    for (size_t t = 0; t < ticks; ++t)
        ASSERT_EQ(blue.hashes[t], red.hashes[t]) << "the worlds differ after tick " << t + 1;
    EXPECT_EQ(blue.bare.state, Playing) << "blue's round was started by blue's menu choice";
    EXPECT_EQ(red.bare.state, Playing) << "and it started on red's side too";
    EXPECT_EQ(red.bare.ground.sample(3), blue.bare.ground.sample(3)) << "red plays blue's map";
    EXPECT_NE(red.bare.ground.sample(3), 0.0f) << "a map was played, not the flat ground";
    EXPECT_FALSE(blue.backAtMenu || red.backAtMenu) << "no side ended the duel";
    for (int p = 0; p < 2; ++p) {
        EXPECT_GT(blue.shotsFired[p], 0) << "player " << p << " fired on blue's machine";
        EXPECT_EQ(blue.shotsFired[p], red.shotsFired[p]) << "and the same shots on red's";
    }
    EXPECT_TRUE(blue.noticed("Rakip geldi! Sen maviyi oynuyorsun."));
    EXPECT_TRUE(red.noticed("Rakip geldi! Sen kirmiziyi oynuyorsun."));
}

TEST(NetDuel, BothSidesPlayTheSameWorldTickByTick) {
    DuelPair pair(false);
    expectSameWorldFor(pair, 600);
}

TEST(NetDuel, ThroughALossyRelayBothSidesStillPlayTheSameWorld) {
    DuelPair pair(true);
    expectSameWorldFor(pair, 400);
    EXPECT_GT(pair.relay->dropped(), 0);
}

// Blue hosts with wind, craters, an early sudden death and specials; red, set up otherwise, plays
// blue's.
TEST(NetDuel, TheGuestPlaysTheHostsWindCratersSuddenDeathAndSpecials) {
    DuelPair pair(false);
    WorldRules host;
    host.wind = 2, host.craters = true, host.suddenDeath = 3, host.specials = true;
    pair.worlds[0].bare.reset(1, host);
    WorldRules guest;
    guest.wind = 1, guest.suddenDeath = 100;
    pair.worlds[1].bare.reset(1, guest);
    expectSameWorldFor(pair, 720);
    const World& red = pair.worlds[1].bare;
    EXPECT_EQ(red.rules().wind, 2);
    EXPECT_TRUE(red.rules().craters);
    EXPECT_EQ(red.rules().suddenDeath, 3);
    EXPECT_TRUE(red.rules().specials);
    EXPECT_GT(pair.worlds[1].specialsFired, 2) << "special shots flew alike on both sides";
    EXPECT_EQ(pair.worlds[1].specialsFired, pair.worlds[0].specialsFired);
    EXPECT_TRUE(red.inSuddenDeath()) << "three seconds into the round";
    EXPECT_NE(red.wind, 0.0f) << "the wind blows";
}

bool bothPastTick(const DuelPair& pair, size_t ticks) {
    return pair.worlds[0].hashes.size() >= ticks && pair.worlds[1].hashes.size() >= ticks;
}

TEST(NetDuel, DifferentWorldsEndTheDuelOnBothSides) {
    DuelPair pair(false);
    pair.worlds[1].secretHeightEditAt = 100; // red's ground alone changes: the worlds part
    ASSERT_TRUE(pair.playUntil([&] { return pair.worlds[0].backAtMenu && pair.worlds[1].backAtMenu; }));
    for (const HeadlessDuelWorld& w : pair.worlds) {
        EXPECT_TRUE(w.noticed("Iki oyun ayristi (dunyalar tutmuyor), tur bitti."));
        EXPECT_LE(w.hashes.size(), size_t(100 + NetDuel::hashInterval * 2 + 2 * pair.duels[0]->delayTicks()))
            << "the duel ended at the next hash after the worlds parted";
    }
}

// Red quits a duel under way through its menu; blue is back at its menu.
void redLeavesMidDuel(DuelPair& pair) {
    ASSERT_TRUE(pair.playUntil([&] { return bothPastTick(pair, 60); }));
    pair.duels[1]->close();
    pair.pumping[1] = false;
    ASSERT_TRUE(pair.playUntil([&] { return pair.worlds[0].backAtMenu; }));
}

TEST(NetDuel, APeerThatLeavesEndsTheDuelAndANewOneIsAwaited) {
    DuelPair pair(false);
    ASSERT_NO_FATAL_FAILURE(redLeavesMidDuel(pair));
    EXPECT_TRUE(pair.worlds[0].noticed("Rakip oyundan cikti."));
    EXPECT_LT(pair.now(), NetLink::defaultSilenceTimeout) << "told by the goodbye, not by the silence";

    // Red comes back on the same port: a new duel starts from tick 0.
    std::string error;
    pair.worlds[0].notices.clear();
    pair.worlds[1].hashes.clear();
    pair.worlds[0].hashes.clear();
    pair.duels[1] = std::make_unique<NetDuel>(1, 50);
    ASSERT_TRUE(pair.duels[1]->open("127.0.0.1", pair.ports[0], pair.ports[1], error)) << error;
    pair.pumping[1] = true;
    ASSERT_TRUE(pair.playUntil([&] { return bothPastTick(pair, 60); }));
    EXPECT_TRUE(pair.worlds[0].noticed("Rakip bekleniyor..."));
    EXPECT_TRUE(pair.worlds[0].noticed("Rakip geldi! Sen maviyi oynuyorsun."));
    EXPECT_EQ(pair.worlds[0].hashes[59], pair.worlds[1].hashes[59]);
}

TEST(NetDuel, APeerThatFallsSilentEndsTheDuelAfterTheTimeout) {
    DuelPair pair(false, 0.5);
    ASSERT_TRUE(pair.playUntil([&] { return bothPastTick(pair, 60); }));
    pair.pumping[1] = false; // red hangs: no goodbye, nothing more
    ASSERT_TRUE(pair.playUntil([&] { return pair.worlds[0].backAtMenu; }));
    EXPECT_TRUE(pair.worlds[0].noticed("Rakip bekleniyor...")) << "first the stall is shown";
    EXPECT_TRUE(pair.worlds[0].noticed("Rakipten ses yok, duello bitti."));
    const std::string ended = pair.duels[0]->summary();
    EXPECT_EQ(ended.find(" 0 frames waited"), std::string::npos) << "blue waited for red: " << ended;

    // The next duel's link counts its own stalls and waits, from none.
    const double from = pair.now();
    ASSERT_TRUE(pair.playUntil([&] { return pair.now() > from + 1.5 * NetDuel::restartPause; }));
    const std::string next = pair.duels[0]->summary();
    EXPECT_NE(next.find(" 0 stalls, 0 frames waited"), std::string::npos) << next;
}

int timesNoticed(const HeadlessDuelWorld& world, const std::string& text) {
    return int(std::count(world.notices.begin(), world.notices.end(), text));
}

// Plays on for twice the pause after which an ended duel would wait anew, so that a notice
// repeated by a new wait would show.
void playPastARestart(DuelPair& pair) {
    const double from = pair.now();
    ASSERT_TRUE(pair.playUntil([&] { return pair.now() > from + 2 * NetDuel::restartPause; }));
}

// Another program takes blue's port while blue pauses after a duel: that is said once on the
// bar, not every try, and blue waits for a new duel once the port is free again.
TEST(NetDuel, APortTakenBeforeTheNextDuelIsSaidOnceAndTriedUntilItIsFree) {
    DuelPair pair(false);
    ASSERT_NO_FATAL_FAILURE(redLeavesMidDuel(pair));
    pair.worlds[0].notices.clear();
    UdpSocket squatter;
    std::string error;
    ASSERT_TRUE(squatter.open(pair.ports[0], error)) << error;

    ASSERT_NO_FATAL_FAILURE(playPastARestart(pair));
    ASSERT_NO_FATAL_FAILURE(playPastARestart(pair));
    const std::string told =
        "Ag acilamadi: UDP portu " + std::to_string(pair.ports[0]) + " kullanilamiyor (recv_port).";
    EXPECT_EQ(timesNoticed(pair.worlds[0], told), 1) << "said once over several tries";
    EXPECT_FALSE(pair.worlds[0].noticed("Rakip bekleniyor...")) << "nothing is awaited without the port";

    squatter.close();
    EXPECT_TRUE(pair.playUntil([&] { return pair.worlds[0].noticed("Rakip bekleniyor..."); }))
        << "blue waits for a new duel once its port is free";
}

TEST(NetDuel, TwoCopiesPlayingTheSameSideAreToldOnceAndWaitForTheOtherSide) {
    const std::string sameSide = "Rakip de ayni rengi oynuyor: config.ini'de network'u degistirin.";
    int sides[2] = {0, 0};
    ::testing::internal::CaptureStdout();
    DuelPair pair(false, NetLink::defaultSilenceTimeout, sides);
    ASSERT_TRUE(pair.playUntil(
        [&] { return timesNoticed(pair.worlds[0], sameSide) && timesNoticed(pair.worlds[1], sameSide); }));
    playPastARestart(pair);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    for (const HeadlessDuelWorld& w : pair.worlds) {
        EXPECT_EQ(timesNoticed(w, sameSide), 1) << "told once";
        EXPECT_FALSE(w.backAtMenu) << "the wait goes on";
        EXPECT_TRUE(w.hashes.empty()) << "no duel was played";
    }
    EXPECT_EQ(occurrences(printed, "network: the peer plays blue too; waiting for one that plays red\n"), 2)
        << "one line from each copy: " << printed;
    EXPECT_EQ(occurrences(printed, "network: duel ended"), 0) << printed;

    // The second copy leaves and comes back playing red: the first duels with it.
    pair.duels[1]->close();
    pair.pumping[1] = false;
    ASSERT_TRUE(pair.playUntil([&] { return pair.worlds[0].noticed("Rakip oyundan cikti."); }));
    pair.duels[1] = std::make_unique<NetDuel>(1, 50);
    std::string error;
    ASSERT_TRUE(pair.duels[1]->open("127.0.0.1", pair.ports[0], pair.ports[1], error)) << error;
    pair.pumping[1] = true;
    ASSERT_TRUE(pair.playUntil([&] { return bothPastTick(pair, 60); }));
    EXPECT_TRUE(pair.worlds[0].noticed("Rakip geldi! Sen maviyi oynuyorsun."));
}

// Blue listens on one port and sends to a second where nobody listens; red listens on a third and
// sends to blue's. Blue says once where red's datagrams come from; red hears nothing to tell.
TEST(NetDuel, PortsThatDoNotPairUpAreToldOnce) {
    DuelPair pair(false);
    const int blue = freeUdpPort(), nobody = freeUdpPort(), red = freeUdpPort();
    const int recvPorts[2] = {blue, red}, sendPorts[2] = {nobody, blue};
    ::testing::internal::CaptureStdout();
    pair.reopen(recvPorts, sendPorts);
    const std::string told = "Rakibin makinesi " + std::to_string(red) +
                             " portundan yolluyor, send_port ise " + std::to_string(nobody) +
                             ": portlar eslesmiyor.";
    ASSERT_TRUE(pair.playUntil([&] { return pair.worlds[0].noticed(told); })) << pair.duels[0]->summary();
    playPastARestart(pair);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(timesNoticed(pair.worlds[0], told), 1) << "told once";
    EXPECT_EQ(occurrences(printed, "network: datagrams keep coming from 127.0.0.1:" + std::to_string(red) +
                                       ", but send_port is " + std::to_string(nobody) +
                                       ": each copy's send_port must be the other's recv_port\n"),
              1)
        << printed;
    EXPECT_EQ(pair.worlds[1].notices, std::vector<std::string>{"Rakip bekleniyor..."}) << "red only waits";
}

// recv_port equal to send_port, and host this machine: each copy hears itself, says so once, and
// does not take itself for a peer of the same side.
TEST(NetDuel, ACopyThatHearsItselfSaysItsPortsAreOneOnce) {
    DuelPair pair(false);
    const int blue = freeUdpPort(), red = freeUdpPort();
    const int ports[2] = {blue, red};
    ::testing::internal::CaptureStdout();
    pair.reopen(ports, ports);
    const std::string told[2] = {
        "recv_port ve send_port ayni (" + std::to_string(blue) + "), host bu makine: oyun kendini duyuyor.",
        "recv_port ve send_port ayni (" + std::to_string(red) + "), host bu makine: oyun kendini duyuyor."};
    ASSERT_TRUE(
        pair.playUntil([&] { return pair.worlds[0].noticed(told[0]) && pair.worlds[1].noticed(told[1]); }));
    playPastARestart(pair);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pair.worlds[i].notices, (std::vector<std::string>{"Rakip bekleniyor...", told[i]}))
            << "told once, never that the peer plays the same side";
    }
    EXPECT_EQ(
        occurrences(printed, "network: this copy hears its own datagrams: recv_port and send_port are both " +
                                 std::to_string(blue) + " and host is this machine"),
        1)
        << printed;
}

TEST(NetDuel, OnlyThisMachinesPlayerAndChoicesAreSent) {
    DuelPair pair(false);
    ASSERT_TRUE(pair.playUntil([&] { return pair.duels[0]->playing() && pair.duels[1]->playing(); }, false));
    pair.duels[0]->submit(WorldInput::startRound(RocketRound));
    pair.duels[0]->submit(WorldInput::keyDown(1, WalkLeft)); // red's key pressed on blue's keyboard
    pair.duels[1]->submit(WorldInput::setPaused(true));      // red opens its menu
    pair.duels[1]->submit(WorldInput::keyDown(1, WalkRight));
    pair.duels[1]->submitMap("ignored: red may only ask for the next map");
    ASSERT_TRUE(pair.playUntil([&] { return bothPastTick(pair, 120); }, false));
    for (const HeadlessDuelWorld& w : pair.worlds) {
        EXPECT_EQ(w.inputsApplied, 2) << "the round start and red's own key";
        EXPECT_FALSE(w.bare.moveLeft[1]) << "blue's keyboard does not move red";
        EXPECT_TRUE(w.bare.moveRight[1]) << "red's does";
        EXPECT_FALSE(w.bare.paused) << "a menu does not pause the duel";
    }
    EXPECT_EQ(pair.worlds[0].mapRequests, 1) << "red's wish for the next map reached blue";
    EXPECT_EQ(pair.worlds[0].hashes[119], pair.worlds[1].hashes[119]);
}

} // namespace
