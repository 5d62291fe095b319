// Two copies of the real program duel over the network on this machine, each on a display of its
// own with the computer playing its side; a round is started from blue's menu with a real key.
#include "game/net/PortMismatch.h"
#include "game/net/UdpSocket.h"

#include "ProgramCopy.h"
#include "support/FreeUdpPort.h"
#include "support/Occurrences.h"
#include "support/ScreenCapture.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

const std::string screenshotDir = std::string(ZAPRA_BINARY_DIR) + "/screenshots";
const char* const sideNames[2] = {"blue", "red"};

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Waits until `text` appears in what the copy printed, for at most `seconds`.
// The running score's box under the left end of the message bar of a 400 x 300 window: its
// green and the white of its text.
const int scoreBox[4] = {1, 10, 90, 17};
int scoreBoxPixels(const ScreenCapture& shot) {
    return shot.count(scoreBox[0], scoreBox[1], scoreBox[2], scoreBox[3],
                      [](int r, int g, int b) { return g > r + 40 && g > b + 40 && g < 160; });
}
int scoreTextPixels(const ScreenCapture& shot) {
    return shot.count(scoreBox[0], scoreBox[1], scoreBox[2], scoreBox[3],
                      [](int r, int g, int b) { return r > 180 && g > 180 && b > 180; });
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One copy of the game playing one side of a UDP duel.
struct Copy : ProgramCopy {
    // Starts the copy playing `side`, listening on recvPort and sending to sendPort; the computer
    // plays its side. One hit decides the round (blue's rules are played), so the test is short.
    void start(int side, int recvPort, int sendPort, int width = 400, int height = 300) {
        const std::string config = "scrw = " + std::to_string(width) + "\nscrh = " + std::to_string(height) +
                                   "\nnetwork = " + sideNames[side] +
                                   "\nhost = 127.0.0.1\nrecv_port = " + std::to_string(recvPort) +
                                   "\nsend_port = " + std::to_string(sendPort) +
                                   "\ncpu_players = 1\ncpu_skill = 3\nstart_health = 0\nrecord_replays = 1\n";
        startWith(config, sideNames[side]);
    }
    // The screen once the score shows under the message bar (the frame after the round's end),
    // or as it is after 5 s.
    ScreenCapture captureWithScore(const std::string& path) {
        const auto scoreShows = [](const ScreenCapture& shot) { return scoreBoxPixels(shot) > 0; };
        return ScreenCapture::once(display, path, scoreShows, 5000);
    }
};

// Blue and red, connected (directly or through ports of a relay), with a round started from
// blue's menu by a real Return key ("Bombayla Zapra!").
struct Duel {
    Copy copies[2];

    void start(const int recvPorts[2], const int sendPorts[2]) {
        for (int side = 0; side < 2; ++side)
            ASSERT_NO_FATAL_FAILURE(copies[side].start(side, recvPorts[side], sendPorts[side]));
        for (Copy& copy : copies)
            ASSERT_TRUE(copy.waitForOutput("network: duel started", 30)) << copy.output();
        copies[0].key("Return");
    }

    // Both copies report the round's end; the same winner, tick count and world hash.
    void expectSameRoundEnd() {
        for (Copy& copy : copies)
            ASSERT_TRUE(copy.waitForOutput("round won by", 120)) << copy.output();
        const std::string blueEnd = lineStarting(copies[0].output(), "round won by");
        EXPECT_TRUE(std::regex_match(
            blueEnd, std::regex("round won by (blue|red) at tick [0-9]+, state hash [0-9a-f]{16}")))
            << blueEnd;
        EXPECT_EQ(lineStarting(copies[1].output(), "round won by"), blueEnd)
            << "the same winner, ticks and world hash on both machines";
    }

    // Both machines wrote the round's replay, byte for byte the same.
    void expectSameReplays() {
        std::string replays[2];
        for (int side = 0; side < 2; ++side) {
            const std::string found =
                commandOutput("ls " + copies[side].folder.path() + "/replays/*.zrp 2>/dev/null");
            ASSERT_FALSE(found.empty()) << sideNames[side] << " wrote a replay";
            replays[side] = readFile(found.substr(0, found.find('\n')));
        }
        EXPECT_FALSE(replays[0].empty());
        EXPECT_TRUE(replays[0] == replays[1]) << "both replays hold the same round";
    }

    // Blue leaves through the menu's last item; red is told and shown its menu, and leaves too.
    void quitBoth() {
        copies[0].key("Escape Down Down Down Down Down Return");
        EXPECT_EQ(copies[0].game().waitForExit(60000), 0) << copies[0].game().standardError();
        ASSERT_TRUE(copies[1].waitForOutput("network: duel ended: the peer left", 15)) << copies[1].output();
        copies[1].key("Down Down Down Down Down Return");
        EXPECT_EQ(copies[1].game().waitForExit(60000), 0) << copies[1].game().standardError();
    }
};

TEST(NetworkProgram, TwoCopiesPlayTheSameRoundWhileAThirdPortSpraysDatagrams) {
    const int ports[2] = {freeUdpPort(), freeUdpPort()};
    const int sendPorts[2] = {ports[1], ports[0]};
    Duel duel;
    ASSERT_NO_FATAL_FAILURE(duel.start(ports, sendPorts));

    // A stranger sprays random datagrams at blue during the round; blue plays on.
    UdpSocket stranger;
    std::string error;
    ASSERT_TRUE(stranger.open(0, error)) << error;
    std::mt19937 random(5);
    uint8_t junk[1500];
    const int sprayed = 2000;
    for (int i = 0; i < sprayed; ++i) {
        const size_t size = random() % sizeof junk;
        for (size_t k = 0; k < size; ++k)
            junk[k] = uint8_t(random());
        stranger.sendTo(NetAddress{0x7f000001u, uint16_t(ports[0])}, junk, size);
        if (i % 50 == 49) pause(20);
    }
    duel.expectSameRoundEnd();
    duel.expectSameReplays();
    const ScreenCapture blueShot =
        duel.copies[0].captureWithScore(screenshotDir + "/network-blue-round-won.png");
    const ScreenCapture redShot =
        duel.copies[1].captureWithScore(screenshotDir + "/network-red-round-won.png");
    EXPECT_GT(scoreBoxPixels(blueShot), 0) << "blue shows the score once the round has ended";
    EXPECT_EQ(scoreBoxPixels(redShot), scoreBoxPixels(blueShot)) << "red shows the same score's box";
    EXPECT_EQ(scoreTextPixels(redShot), scoreTextPixels(blueShot)) << "with the same score in it";
    duel.quitBoth();
    EXPECT_NE(duel.copies[0].output().find("wrong sender"), std::string::npos)
        << "blue counted the stranger's datagrams: " << duel.copies[0].output();
}

TEST(NetworkProgram, TwoCopiesPlayTheSameRoundThroughALossyRelay) {
    const int ends[2] = {freeUdpPort(), freeUdpPort()};
    const int relayPorts[2] = {freeUdpPort(), freeUdpPort()};
    ChildProcess relay(std::string(ZAPRA_BINARY_DIR) + "/tests/net_relay",
                       {std::to_string(relayPorts[0]), std::to_string(ends[0]), std::to_string(relayPorts[1]),
                        std::to_string(ends[1]), "10", "50", "5"},
                       ZAPRA_SOURCE_DIR);
    Duel duel;
    ASSERT_NO_FATAL_FAILURE(duel.start(ends, relayPorts));
    duel.expectSameRoundEnd();
    duel.quitBoth();
}

// The rightmost column of the message bar's white text in a 400 x 300 window, left of the map's
// name, or -1 for none.
int barTextEnd(const ScreenCapture& shot) {
    for (int x = 310; x >= 0; --x)
        if (shot.count(x, 1, x + 1, 8, [](int r, int g, int b) { return r > 180 && g > 180 && b > 180; }))
            return x;
    return -1;
}

// Blue listens on one port and sends to a second where nobody listens; red listens on a third and
// sends to blue's. Blue tells once, on its message bar and standard output, where red's datagrams
// come from, while red waits for an opponent it cannot hear.
TEST(NetworkProgram, PortsThatDoNotPairUpAreToldOnceOnTheMessageBar) {
    const int blue = freeUdpPort(), nobody = freeUdpPort(), red = freeUdpPort();
    Copy copies[2];
    ASSERT_NO_FATAL_FAILURE(copies[0].start(0, blue, nobody));
    ASSERT_NO_FATAL_FAILURE(copies[1].start(1, red, blue));
    const std::string told = "network: datagrams keep coming from 127.0.0.1:" + std::to_string(red) +
                             ", but send_port is " + std::to_string(nobody) + ":";
    ASSERT_TRUE(copies[0].waitForOutput(told, 60)) << copies[0].output();

    // Red's bar says "Rakip bekleniyor..."; blue's longer line reaches much further right.
    bool blueSaysMore = false;
    for (int waited = 0; waited < 300 && !blueSaysMore; ++waited) {
        const ScreenCapture blueShot(copies[0].display, screenshotDir + "/network-ports-blue.png");
        const ScreenCapture redShot(copies[1].display, screenshotDir + "/network-ports-red.png");
        blueSaysMore = barTextEnd(redShot) > 0 && barTextEnd(blueShot) > 2 * barTextEnd(redShot);
        if (!blueSaysMore) pause(200);
    }
    EXPECT_TRUE(blueSaysMore) << "blue's message bar tells of the ports";

    for (Copy& copy : copies) {
        copy.key("Down Down Down Down Down Return");
        EXPECT_EQ(copy.game().waitForExit(60000), 0) << copy.game().standardError();
    }
    const std::string blueOutput = copies[0].output();
    std::smatch dropped;
    ASSERT_TRUE(std::regex_search(blueOutput, dropped, std::regex("([0-9]+) wrong sender"))) << blueOutput;
    EXPECT_GT(std::stoi(dropped[1]), PortMismatch::datagramsToTell) << "red's datagrams kept coming";
    EXPECT_EQ(occurrences(blueOutput, told), 1) << "said once, not for every datagram: " << blueOutput;
    EXPECT_EQ(copies[1].output().find("datagrams keep coming"), std::string::npos) << "red heard nothing";
}

// The sky of the first map (tepeler) is blue, the second's (vadi) a dusk purple: a patch of sky
// at the left of a 400 x 300 window, clear of the menu, the clouds and the ground.
int blueSkyPixels(const ScreenCapture& shot) {
    return shot.count(10, 90, 30, 110, [](int r, int, int b) { return b > r + 80; });
}

// Blue moves to its next map from its menu: red plays it and shows it too, sky and all, not only
// its ground under the first map's look.
TEST(NetworkProgram, BluesNextMapIsShownOnRedToo) {
    const int ports[2] = {freeUdpPort(), freeUdpPort()};
    Copy copies[2];
    for (int side = 0; side < 2; ++side)
        ASSERT_NO_FATAL_FAILURE(copies[side].start(side, ports[side], ports[1 - side]));
    for (Copy& copy : copies)
        ASSERT_TRUE(copy.waitForOutput("network: duel started", 30)) << copy.output();
    const ScreenCapture before(copies[1].display, screenshotDir + "/network-map-red-before.png");
    ASSERT_EQ(blueSkyPixels(before), 400) << "both start on the first map, under a blue sky";

    copies[0].key("Down Down Return"); // "Harita Degistir"
    const auto blueShowsDusk = [](const ScreenCapture& shot) { return blueSkyPixels(shot) == 0; };
    const ScreenCapture blueShot =
        ScreenCapture::once(copies[0].display, screenshotDir + "/network-map-blue.png", blueShowsDusk, 20000);
    EXPECT_EQ(blueSkyPixels(blueShot), 0) << "blue shows its next map";
    const ScreenCapture redShot =
        ScreenCapture::once(copies[1].display, screenshotDir + "/network-map-red.png", blueShowsDusk, 20000);
    EXPECT_EQ(blueSkyPixels(redShot), 0) << "red shows the map it plays, blue's next";

    for (Copy& copy : copies) {
        copy.key("Down Down Down Down Down Return");
        EXPECT_EQ(copy.game().waitForExit(60000), 0) << copy.game().standardError();
    }
}

bool menuGreen(int r, int g, int b) {
    return g > r + 40 && g > b + 40 && g < 160;
}

TEST(NetworkProgram, KillingOneCopyMidRoundSendsTheOtherBackToItsMenu) {
    const int ports[2] = {freeUdpPort(), freeUdpPort()};
    const int sendPorts[2] = {ports[1], ports[0]};
    Duel duel;
    ASSERT_NO_FATAL_FAILURE(duel.start(ports, sendPorts));
    Copy& blue = duel.copies[0];
    ASSERT_TRUE(blue.waitForOutput("network: duel started", 60));
    pause(1000);
    ASSERT_EQ(blue.output().find("round won"), std::string::npos) << "the round still runs";
    duel.copies[1].run.reset(); // red is killed: no goodbye, only silence

    ASSERT_TRUE(blue.waitForOutput("network: duel ended: the peer went silent", 60)) << blue.output();
    // The menu shows from the next frame drawn, which a loaded machine (or a sanitizer) delays.
    bool menuShown = false;
    for (int tries = 0; tries < 120 && !menuShown; ++tries) {
        pause(500);
        const ScreenCapture menu(blue.display, screenshotDir + "/network-peer-gone.png");
        menuShown = menu.count(162, 113, 170, 118, menuGreen) > 0;
    }
    EXPECT_TRUE(menuShown) << "blue is back at its main menu";
    blue.key("Down Down Down Down Down Return");
    EXPECT_EQ(blue.game().waitForExit(60000), 0)
        << "blue quits cleanly; stderr: " << blue.game().standardError();
}

} // namespace
