// The main menu's online items while this copy is in a room or a network duel: one game in this
// process (a real GL window, the real data files) on a real relay, worked with its own keys, and
// the other sides of its duels played beside it by bare duels, over the same relay or UDP.
#include "OpenGame.h"

#include "game/Settings.h"
#include "game/net/HeadlessDuelWorld.h"
#include "game/net/NetDuel.h"
#include "game/net/RelayLink.h"
#include "game/play/NetworkPlay.h"
#include "relay/RelayProcess.h"
#include "support/FreeUdpPort.h"
#include "support/GlWindow.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

class OnlineGame : public OpenGame {
public:
    using GameApp::driver;
};

std::string shippedMap(const char* name) {
    std::ifstream in(std::string(ZAPRA_SOURCE_DIR) + "/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The other side of a duel, over the relay: blue hosting a room or red joining one.
struct Peer {
    NetDuel duel;
    RelayLink* link = nullptr;
    HeadlessDuelWorld world;

    Peer(int port, RelayLink::Mode mode, const char* code)
        : duel(mode == RelayLink::Mode::Host ? 0 : 1, 100) {
        RelayUrl url;
        std::string error;
        RelayUrl::parse(("ws://127.0.0.1:" + std::to_string(port)).c_str(), url, error);
        auto made = std::make_unique<RelayLink>(&RelayTransport::create, url, mode, code,
                                                NetworkPlay::networkClock(), duel.gatherSeconds());
        link = made.get();
        duel.openOn(std::move(made));
        world.mapText = shippedMap("kanyon.map");
    }
    void frame() { duel.frame(NetworkPlay::networkClock(), 1, world); }
};

class OnlineMenuTest : public ::testing::Test {
protected:
    // A game of its own per test: not beside another game still alive in this process, whose
    // GUI it would build again under it.
    void SetUp() override {
        if (Gui::instance().hasListener()) GTEST_SKIP() << "another game in this process owns the GUI";
        ASSERT_GT(relay.port(), 0) << relay.output();
        Settings& settings = Settings::instance();
        std::snprintf(settings.relay, sizeof settings.relay, "ws://127.0.0.1:%d", relay.port());
        settings.cpu_players = 0;
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GlWindow::ensureOpen();
        if (HasFatalFailure()) return;
        game = std::make_unique<OnlineGame>();
        game->onInit();
    }
    void TearDown() override {
        if (game) game->onShutdown();
        // What the game printed, and a failure's words among it.
        if (capturing) std::fputs(testing::internal::GetCapturedStdout().c_str(), stderr);
    }
    void captureOutput() {
        testing::internal::CaptureStdout();
        capturing = true;
    }
    std::string output() {
        capturing = false;
        return testing::internal::GetCapturedStdout();
    }

    // Frames of the game and of every peer until `condition` holds; false after a minute.
    bool playUntil(const std::function<bool()>& condition, std::initializer_list<Peer*> peers = {}) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            game->runFrame(0.01);
            for (Peer* peer : peers)
                peer->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }
    std::string bar() const { return game->theGui().getDebugLabel()->getText(); }
    bool barStarts(const std::string& start) const { return bar().rfind(start, 0) == 0; }
    int menuRow(TextId item) const {
        for (int row = 0;; ++row)
            if (game->theGui().mainMenuItem(row) == item || game->theGui().mainMenuItem(row) == TextId::Count)
                return row;
    }
    // The menu opened (unless it is), its highlight moved to `item` and Return pressed.
    void chooseFromMenu(TextId item) {
        if (!game->menuShown()) game->tap(SDLK_ESCAPE);
        const int row = menuRow(item);
        for (int at = int(game->theGui().getMainMenu()->getSelected()); at != row; at += at < row ? 1 : -1)
            game->tap(at < row ? SDLK_DOWN : SDLK_UP);
        game->tap(SDLK_RETURN);
    }
    bool roomStatus(RoomStatus& status) const { return game->driver->onlineRoom(status); }
    void typeCode(const std::string& code) {
        for (char c : code)
            game->tap(SDLKey(std::tolower(c)));
        game->tap(SDLK_RETURN);
    }

    RelayProcess relay;
    std::unique_ptr<OnlineGame> game;
    bool capturing = false;
};

// A player in a duel who opens the menu and presses Return on the host item (where the menu's
// cursor stayed) is shown the room again and keeps the duel; a room chosen by another code is
// left only once that is said, and the one left behind is told as ever.
TEST_F(OnlineMenuTest, InARoomTheHostItemShowsItAgainAndAnotherRoomIsLeftOnlyAfterSayingSo) {
    ASSERT_TRUE(game);
    captureOutput();
    for (int row = 0; row < menuRow(TextId::MenuOnlineHost); ++row)
        game->tap(SDLK_DOWN);
    game->tap(SDLK_RETURN);
    ASSERT_TRUE(playUntil([&] { return barStarts("Oda kodu: "); })) << bar();
    const std::string code = bar().substr(10, 6);
    const BoxedLabel& roomLine = *game->theGui().getRoomLine();
    EXPECT_TRUE(roomLine.visible) << "the code stays in view while the guest is awaited";
    EXPECT_EQ(std::string(roomLine.getText()), "Oda kodu: " + code);
    game->tap(SDLK_ESCAPE);
    game->tap(SDLK_RETURN); // host again, while the guest is awaited
    EXPECT_EQ(bar(), "Oda kodu: " + code + "  (rakibe bu kodu verin)");

    Peer guest(relay.port(), RelayLink::Mode::Join, code.c_str());
    ASSERT_TRUE(playUntil([&] { return guest.duel.playing() && barStarts("Rakip geldi!"); }, {&guest}))
        << bar();
    EXPECT_FALSE(roomLine.visible) << "the guest is here";
    const WorldDriver* duel = game->driver.get();

    game->tap(SDLK_ESCAPE);
    ASSERT_TRUE(game->menuShown());
    game->tap(SDLK_RETURN); // the cursor is still on the host item
    EXPECT_EQ(bar(), "Oda kodu: " + code) << "no opponent to give the code to: the guest is here";
    EXPECT_FALSE(game->menuShown()) << "back to the duel";
    EXPECT_EQ(game->driver.get(), duel) << "the same duel";
    const size_t ticksThen = guest.world.hashes.size();
    ASSERT_TRUE(playUntil([&] { return guest.world.hashes.size() > ticksThen + 60 || !guest.duel.playing(); },
                          {&guest}));
    EXPECT_TRUE(guest.duel.playing()) << "the guest still plays the host";

    // Another room, by its code from the join item: the room left is said first, then entered.
    Peer otherHost(relay.port(), RelayLink::Mode::Host, "");
    ASSERT_TRUE(playUntil([&] { return otherHost.link->welcomed(); }, {&guest, &otherHost}));
    const std::string otherCode = otherHost.link->roomCode();
    game->tap(SDLK_ESCAPE);
    game->tap(SDLK_DOWN); // join
    game->tap(SDLK_RETURN);
    ASSERT_TRUE(game->theGui().roomCodeShown());
    typeCode(otherCode);
    EXPECT_EQ(bar(), code + " odasindan cikildi, " + otherCode + " odasina geciliyor...");
    ASSERT_TRUE(playUntil([&] { return otherHost.duel.playing() && barStarts("Rakip geldi!"); },
                          {&guest, &otherHost}))
        << bar();
    EXPECT_EQ(bar(), "Rakip geldi! Sen kirmiziyi oynuyorsun.");
    ASSERT_TRUE(playUntil(
        [&] { return guest.world.noticed("Rakip cikti. " + code + " odasi yeni rakibi bekliyor..."); },
        {&guest, &otherHost}))
        << "the guest left behind is told";

    // The room this copy is in, chosen by its code again, is shown and not left.
    const WorldDriver* joined = game->driver.get();
    game->tap(SDLK_ESCAPE);
    game->tap(SDLK_RETURN); // join, where the cursor stayed
    typeCode(otherCode);
    EXPECT_EQ(game->driver.get(), joined);
    EXPECT_EQ(bar(), "Oda kodu: " + otherCode);

    const std::string out = output();
    const std::string shown = "online room: " + code + "\n";
    EXPECT_NE(out.find(shown), out.rfind(shown)) << "the code printed again: " << out;
    const size_t leaving = out.find("online: leaving room " + code + ", to join room " + otherCode + "\n");
    ASSERT_NE(leaving, std::string::npos) << out;
    EXPECT_LT(leaving, out.find("online: in room " + otherCode + " as red")) << "said before the other room";
    EXPECT_NE(out.find("online room: " + otherCode + "\n"), std::string::npos) << out;
}

// Before the relay has answered, the room has no code yet: chosen again it is said to be still
// opening, and given up for another only aloud. (No frame runs between the keys, so the relay
// cannot have answered.)
TEST_F(OnlineMenuTest, ARoomStillBeingOpenedIsSaidSoAndGivenUpAloud) {
    ASSERT_TRUE(game);
    captureOutput();
    for (int row = 0; row < menuRow(TextId::MenuOnlineHost); ++row)
        game->tap(SDLK_DOWN);
    game->tap(SDLK_RETURN);
    const WorldDriver* opening = game->driver.get();
    game->tap(SDLK_ESCAPE);
    game->tap(SDLK_RETURN);
    EXPECT_EQ(game->driver.get(), opening);
    EXPECT_EQ(bar(), "Oda aciliyor, sunucu bekleniyor...");
    game->tap(SDLK_ESCAPE);
    game->tap(SDLK_DOWN); // join
    game->tap(SDLK_RETURN);
    typeCode("ACDEFG");
    EXPECT_EQ(bar(), "Acilan oda birakildi, ACDEFG odasina geciliyor...");
    const std::string out = output();
    EXPECT_NE(out.find("online: the room is still being opened\n"), std::string::npos) << out;
    EXPECT_NE(out.find("online: giving up the room being opened, to join room ACDEFG\n"), std::string::npos)
        << out;
}

// A spectator who chooses join with the code of the room it watches takes the seat left free, and
// plays the duel there; while both seats are taken it is told so and watches on.
TEST_F(OnlineMenuTest, ASpectatorJoiningTheRoomItWatchesTakesTheFreeSeat) {
    ASSERT_TRUE(game);
    captureOutput();
    Peer host(relay.port(), RelayLink::Mode::Host, "");
    ASSERT_TRUE(playUntil([&] { return host.link->welcomed(); }, {&host}));
    const std::string code = host.link->roomCode();
    auto guest = std::make_unique<Peer>(relay.port(), RelayLink::Mode::Join, code.c_str());
    ASSERT_TRUE(
        playUntil([&] { return host.duel.playing() && guest->duel.playing(); }, {&host, guest.get()}));

    chooseFromMenu(TextId::MenuOnlineWatch);
    typeCode(code);
    RoomStatus status;
    ASSERT_TRUE(playUntil([&] { return roomStatus(status) && status.full; }, {&host, guest.get()})) << bar();
    const WorldDriver* watching = game->driver.get();
    chooseFromMenu(TextId::MenuOnlineJoin);
    typeCode(code);
    EXPECT_EQ(bar(), "Oda dolu, " + code + " odasi izlenmeye devam ediliyor.");
    EXPECT_EQ(game->driver.get(), watching) << "still watching";
    EXPECT_FALSE(game->menuShown()) << "back to the duel watched";

    guest->duel.close();
    guest.reset();
    const std::string seatFree = "Bir oyuncu cikti. " + code + " odasi yeni duelloyu bekliyor...";
    ASSERT_TRUE(playUntil([&] { return bar() == seatFree; }, {&host})) << bar();
    chooseFromMenu(TextId::MenuOnlineJoin);
    typeCode(code);
    EXPECT_EQ(bar(), "Izleme birakildi, " + code + " odasina oyuncu olarak katiliniyor...");
    ASSERT_TRUE(playUntil([&] { return host.duel.playing() && barStarts("Rakip geldi!"); }, {&host}))
        << bar();
    EXPECT_EQ(bar(), "Rakip geldi! Sen kirmiziyi oynuyorsun.");
    ASSERT_TRUE(roomStatus(status));
    EXPECT_FALSE(status.watching) << "seated";

    const std::string out = output();
    const size_t full = out.find("online: room " + code + " is full; still watching it\n");
    const size_t leaving = out.find("online: leaving room " + code + " as a spectator, to join it\n");
    ASSERT_NE(full, std::string::npos) << out;
    ASSERT_NE(leaving, std::string::npos) << out;
    EXPECT_LT(full, leaving) << out;
    EXPECT_NE(out.find("online: in room " + code + " as red", leaving), std::string::npos)
        << "seated after saying so (the guest before it was the peer): " << out;
}

// This copy plays a network duel (config.ini network, over UDP) and has a relay too. The settings
// are given back afterwards, for the tests that share this process.
class OnlineMenuInANetworkDuel : public OnlineMenuTest {
protected:
    void SetUp() override {
        Settings& settings = Settings::instance();
        saved = settings;
        settings.network = 0;
        settings.recv_port = freeUdpPort();
        settings.send_port = freeUdpPort();
        std::snprintf(settings.host, sizeof settings.host, "127.0.0.1");
        std::string error;
        ASSERT_TRUE(peer.open("127.0.0.1", settings.recv_port, settings.send_port, error)) << error;
        peerWorld.mapText = shippedMap("kanyon.map");
        OnlineMenuTest::SetUp();
    }
    void TearDown() override {
        OnlineMenuTest::TearDown();
        Settings::instance() = saved;
    }
    void peerFrame() { peer.frame(NetworkPlay::networkClock(), 1, peerWorld); }
    bool playUntilWithPeer(const std::function<bool()>& condition) {
        return playUntil([&] {
            peerFrame();
            return condition();
        });
    }

    Settings saved;
    NetDuel peer{1, 100};
    HeadlessDuelWorld peerWorld;
};

// An online item chosen in a network duel leaves the duel (its peer is told), but never unsaid.
TEST_F(OnlineMenuInANetworkDuel, AnOnlineItemLeavesTheDuelAloud) {
    ASSERT_TRUE(game);
    captureOutput();
    ASSERT_TRUE(playUntilWithPeer([&] { return peer.playing() && barStarts("Rakip geldi!"); })) << bar();
    chooseFromMenu(TextId::MenuOnlineHost);
    EXPECT_EQ(bar(), "Ag duellosu birakildi, oda aciliyor...");
    ASSERT_TRUE(playUntilWithPeer([&] { return peerWorld.noticed("Rakip oyundan cikti."); }))
        << "the peer is told";
    ASSERT_TRUE(playUntil([&] { return barStarts("Oda kodu: "); })) << bar();
    const std::string out = output();
    const size_t leaving = out.find("online: leaving the network duel, to host a room\n");
    ASSERT_NE(leaving, std::string::npos) << out;
    EXPECT_LT(leaving, out.find("online room: ")) << "said before the room is given";
}

} // namespace
