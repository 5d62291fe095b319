// Own keys and gamepads in the running game. SDL cannot fake a pad device here, so the pads' events are
// pushed into SDL's event queue with SDL_PushEvent, as SDL's joystick code would, and the game's own loop
// code takes them out and hands them to its hooks. One game per test program, initialised with a real GL
// window, the real data files and sound on SDL's dummy driver, on flat ground.
#include "OpenGame.h"

#include "game/Settings.h"
#include "game/Texts.h"
#include "game/gui/Label.h"
#include "game/play/NetworkPlay.h"
#include "game/world/Terrain.h"
#include "support/GlWindow.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const float groundHeight = 2.0f;

// A network duel of this machine's red side, never opened, whose inputs are only kept.
class KeptDuel : public NetworkPlay {
public:
    KeptDuel(Stage& stage, PlayHost& host, std::vector<WorldInput>& fed)
        : NetworkPlay(stage, host, std::make_unique<NetDuel>(1, 100)), fed(fed) {}
    void feed(const WorldInput& input) override { fed.push_back(input); }

private:
    std::vector<WorldInput>& fed;
};

// Where the settings panel writes in these tests.
const TempDir configFolder;

// The game with its event drain open, and every world input it is fed kept for the test.
class InputGame : public OpenGame {
public:
    std::vector<WorldInput> fed;

    InputGame() { configFile = configFolder.file("config.ini"); }

    bool feeding(const WorldInput& input) override {
        fed.push_back(input);
        return true;
    }
    // This machine plays red in a network duel that is never opened: what it is fed is only kept.
    void playRedOverTheNetwork() { playWith(std::make_unique<KeptDuel>(*stage, host(), fed)); }
    void playHere() { playWith(localPlay()); }

    // Every event in SDL's queue through the loop's own dispatch, as a pass of the main loop does.
    void handleQueuedEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            dispatchEvent(event);
    }
};

void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 0) << "SDL's queue takes the event";
}

void pushAxis(int pad, int axis, int value) {
    SDL_Event e{};
    e.jaxis = {SDL_JOYAXISMOTION, uint8_t(pad), uint8_t(axis), int16_t(value)};
    push(e);
}

void pushHat(int pad, int value) {
    SDL_Event e{};
    e.jhat = {SDL_JOYHATMOTION, uint8_t(pad), 0, uint8_t(value)};
    push(e);
}

void pushButton(int pad, int button, bool down) {
    SDL_Event e{};
    e.jbutton = {uint8_t(down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP), uint8_t(pad), uint8_t(button),
                 uint8_t(down ? SDL_PRESSED : SDL_RELEASED)};
    push(e);
}

const int fireButton = 0, jumpButton = 1, startButton = 7;

class InputGameTest : public ::testing::Test {
protected:
    static InputGame* game;

    // A rocket round on flat ground with no key held, both players landed, no shot on the field.
    void SetUp() override {
        if (!game && Gui::instance().getMainMenu()) GTEST_SKIP() << "another game already built the GUI here";
        if (!game) startGame();
        ASSERT_NE(game, nullptr);
        GlWindow::useWorldProjection();
        game->flattenGround(groundHeight);
        game->choose(OpenGame::Rockets);
        game->frames(30);
        ASSERT_FALSE(blue().inAir || red().inAir) << "both have landed after hopping in";
        game->projectiles.clear();
        game->fed.clear();
    }

    static void startGame() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GlWindow::ensureOpen();
        if (::testing::Test::HasFatalFailure()) return;
        game = new InputGame;
        game->onInit();
    }

    // The queued events handled, then `count` frames played.
    static void play(int count = 1) {
        game->handleQueuedEvents();
        game->frames(count);
    }

    static Player& blue() { return game->players[0]; }
    static Player& red() { return game->players[1]; }

    // The settings panel as the menu opens it (the default config.ini does not offer it), on its
    // first row, and escape back to the menu.
    static void onThePanel(const std::function<void()>& press) {
        game->theGui().showSettings(true);
        game->settingsShown = true;
        press();
        game->tap(SDLK_ESCAPE);
    }
};

InputGame* InputGameTest::game = nullptr;

TEST_F(InputGameTest, TheStickWalksAndAimsTheSeatedPlayerAndARestingStickDoesNothing) {
    const float blueX = blue().x, redX = red().x, redAim = red().aimAngle;
    pushAxis(0, 0, 6000); // a stick at rest, a little off its centre
    pushAxis(0, 1, -7000);
    play(10);
    EXPECT_EQ(blue().x, blueX) << "a resting stick never walks";
    EXPECT_EQ(blue().aimAngle, 0.0f) << "nor aims";

    pushAxis(0, 0, -32768); // the first pad's stick hard left
    pushAxis(1, 1, -32768); // the second pad's stick hard up
    pushAxis(2, 0, 32767);  // a third pad plays no one
    play(10);
    EXPECT_LT(blue().x, blueX) << "the first pad walks blue";
    EXPECT_EQ(red().x, redX) << "only the stick's second axis moved on red's pad";
    EXPECT_LT(red().aimAngle, redAim) << "red's barrel turns up, towards 90 from 180";

    pushAxis(0, 0, 0);
    pushAxis(1, 1, 0);
    play();
    const float stoppedX = blue().x;
    play(5);
    EXPECT_EQ(blue().x, stoppedX) << "the stick let go stops blue";
    EXPECT_FALSE(game->moveLeft[0] || game->aimUp[1]);
}

TEST_F(InputGameTest, TheFireButtonChargesWhileHeldAndFiresOnRelease) {
    pushHat(1, SDL_HAT_UP); // red aims up a little with the d-pad
    play(3);
    pushHat(1, SDL_HAT_CENTERED);
    pushButton(1, fireButton, true);
    play(20);
    EXPECT_TRUE(game->fireHeld[1]);
    EXPECT_GT(red().power, 0.5f) << "held for a second, the shot charges";
    EXPECT_TRUE(game->projectiles.empty()) << "no shot while the button is held";
    pushButton(1, fireButton, false);
    play();
    ASSERT_EQ(game->projectiles.size(), 1u) << "the release fires";
    EXPECT_EQ(game->projectiles[0].owner, 1);
    EXPECT_EQ(red().ammo, 14);
}

TEST_F(InputGameTest, TheJumpButtonJumpsAtOnceAndTheStickDoubleTapJumpsToo) {
    pushButton(0, jumpButton, true);
    pushButton(0, jumpButton, false);
    play();
    EXPECT_TRUE(blue().inAir) << "one press of the jump button jumps";
    EXPECT_EQ(blue().jumpCount, 1);
    EXPECT_FALSE(game->aimUp[0]) << "and leaves the barrel alone";
    game->frames(30);
    ASSERT_FALSE(blue().inAir);

    game->frames(10); // the last aim-up press is long past
    for (int tap = 0; tap < 2; ++tap) {
        pushAxis(0, 1, -30000);
        pushAxis(0, 1, 0);
    }
    play();
    EXPECT_TRUE(blue().inAir) << "stick up twice quickly is the keyboard's double tap";
}

TEST_F(InputGameTest, StartOpensTheMenuWhichThePadWorksAndNoShotLeavesWithTheChoice) {
    pushButton(0, startButton, true);
    pushButton(0, startButton, false);
    play();
    ASSERT_TRUE(game->menuShown()) << "start opens the menu";
    EXPECT_TRUE(game->paused);
    for (int i = 0; i < 6; ++i) {
        pushHat(0, SDL_HAT_UP);
        pushHat(0, SDL_HAT_CENTERED);
    }
    pushAxis(0, 1, 30000); // the stick down once: the second item
    pushAxis(0, 1, 0);
    play();
    EXPECT_EQ(game->theGui().getMainMenu()->getSelected(), 1u) << "up to the top, then one down";
    game->projectileGravity = 0;
    game->fed.clear();
    pushButton(0, fireButton, true);
    play();
    EXPECT_FALSE(game->menuShown()) << "the fire button chose the item";
    EXPECT_FLOAT_EQ(game->projectileGravity, -0.1f) << "a rocket round";
    pushButton(0, fireButton, false);
    play(3);
    EXPECT_TRUE(game->projectiles.empty()) << "the button that chose fires nothing when let go";
    EXPECT_EQ(blue().ammo, 15);

    pushButton(1, 9, true); // the other pad's start, where most pads have it
    play();
    EXPECT_TRUE(game->menuShown());
    pushButton(1, 9, false);
    pushButton(1, startButton, true);
    play();
    EXPECT_FALSE(game->menuShown()) << "start closes the menu again";
    EXPECT_FALSE(game->paused);
}

TEST_F(InputGameTest, APadGoneAtRoundStartLetsGoOfItsKeysAndPlayGoesOn) {
    pushAxis(0, 0, 32767);
    pushButton(0, fireButton, true);
    play();
    ASSERT_TRUE(game->moveRight[0]);
    ASSERT_TRUE(game->fireHeld[0]);
    game->choose(OpenGame::Bombs); // no pad is plugged in here: the restart finds none
    play(2);
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_JOYSTICK)) << "the joystick subsystem was started again";
    EXPECT_FALSE(game->moveRight[0]) << "the pad that is not there lets go of its keys";
    EXPECT_FALSE(game->fireHeld[0]);
    EXPECT_EQ(game->state, Playing);
    pushAxis(0, 0, -32767);
    play(3);
    EXPECT_TRUE(game->moveLeft[0]) << "its events, should it come back, play on";
}

TEST_F(InputGameTest, InNetworkPlayEveryPadPlaysThisMachinesPlayer) {
    game->playRedOverTheNetwork();
    pushAxis(0, 0, -32768); // the first pad, blue's at home
    pushButton(1, jumpButton, true);
    game->handleQueuedEvents();
    game->playHere();
    ASSERT_EQ(game->fed.size(), 2u);
    for (const WorldInput& input : game->fed) {
        EXPECT_EQ(input.kind, WorldInput::KeyDown);
        EXPECT_EQ(input.player, 1) << "red, this machine's player";
    }
    EXPECT_EQ(game->fed[0].key, WalkLeft);
    EXPECT_EQ(game->fed[1].key, Jump);
    pushAxis(0, 0, 0);
    pushButton(1, jumpButton, false);
    game->handleQueuedEvents();
}

// A round going on keeps its rules; the next one started from the menu plays the changed
// setting, in a fresh session. A duel plays on with the rules it began with.
TEST_F(InputGameTest, ASettingChangedInThePanelPlaysFromTheNextRoundStartedFromTheMenu) {
    ASSERT_EQ(game->world.rules().wind, 0);
    onThePanel([] { game->tap(SDLK_RIGHT); });
    EXPECT_EQ(Settings::instance().wind, 1) << "the right arrow made the wind light";
    EXPECT_NE(fileContents(game->configFile).find("wind = 1\n"), std::string::npos) << "and wrote it";
    game->frames(2);
    EXPECT_EQ(game->world.rules().wind, 0) << "the round going on keeps its rules";
    game->choose(OpenGame::Rockets);
    EXPECT_EQ(game->world.rules().wind, 1) << "the next round plays the light wind";
    EXPECT_EQ(game->state, Playing);

    game->playRedOverTheNetwork();
    onThePanel([] {
        pushHat(0, SDL_HAT_LEFT); // a pad's left works the panel too
        pushHat(0, SDL_HAT_CENTERED);
        game->handleQueuedEvents();
    });
    EXPECT_EQ(Settings::instance().wind, 0) << "the pad's left calmed the wind";
    game->fed.clear();
    game->choose(OpenGame::Bombs);
    EXPECT_EQ(game->world.rules().wind, 1) << "a duel keeps the rules its session began with";
    ASSERT_EQ(game->fed.size(), 1u) << "the round's start went to the duel";
    EXPECT_EQ(game->fed[0].kind, WorldInput::StartRound);
    game->playHere();
    EXPECT_EQ(game->world.rules().wind, 0) << "play here begins with the calm chosen since";
}

// Switched in the settings panel, special shots bring their line to the how-to-play panel, and
// take it away again, as they do when config.ini has them from the start.
TEST_F(InputGameTest, TheHowToPlayPanelTellsOfCratesWhileTheSettingsPanelHasThemOn) {
    const Panel& panel = *game->theGui().getHowToPanel();
    const float height = panel.box.height;
    const std::string crates = Texts::of(TextId::HowToSpecials, Language::Turkish);
    const auto cratesLineShown = [&] {
        for (const Widget* child : panel.getChildren())
            if (child->visible && static_cast<const Label*>(child)->getText() == crates) return true;
        return false;
    };
    ASSERT_EQ(Settings::instance().specials, 0);
    EXPECT_FALSE(cratesLineShown()) << "without special shots the panel says nothing of crates";
    const auto stepSpecials = [](SDLKey arrow) {
        onThePanel([arrow] {
            for (int row = 0; row < 3; ++row)
                game->tap(SDLK_DOWN);
            game->tap(arrow);
        });
    };
    stepSpecials(SDLK_RIGHT);
    ASSERT_EQ(Settings::instance().specials, 1) << "the fourth row's right arrow turned special shots on";
    EXPECT_TRUE(cratesLineShown()) << "the how-to-play panel now tells how crates work";
    EXPECT_GT(panel.box.height, height) << "and grew to hold the line";
    stepSpecials(SDLK_LEFT);
    ASSERT_EQ(Settings::instance().specials, 0) << "the left arrow turned them off again";
    EXPECT_FALSE(cratesLineShown()) << "the line on crates went with them";
    EXPECT_FLOAT_EQ(panel.box.height, height) << "and the panel is its own height again";
}

TEST_F(InputGameTest, WithTodaysKeysTheHowToPlayPanelReadsAsItAlwaysDid) {
    const Panel& panel = *game->theGui().getHowToPanel();
    EXPECT_STREQ(static_cast<const Label*>(panel.getChildren()[1])->getText(), "ok tuslari + p");
    EXPECT_STREQ(static_cast<const Label*>(panel.getChildren()[3])->getText(), "w, s, a, d + space");
}

} // namespace
