// The duel driven through its own hooks: one game, initialised once in this process with a real
// GL window, the real data files and sound on SDL's dummy driver, played frame by frame with a
// fixed frame time on flat ground.
#include "OpenGame.h"

#include "engine/models/Md2Model.h"
#include "game/gui/Gui.h"
#include "game/world/Terrain.h"
#include "support/GlWindow.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Whole and exactly representable as a float, which lets the tests compare landed players with
// EXPECT_EQ.
const float groundHeight = 2.0f;
// Has to equal the time step that duel->frames() plays, since expected distances and angles are
// worked out from it: 20 frames make one second, 30 make 1.5.
const double frameSeconds = 0.05;

// The values are the positions handed to choose(), counted from 0 at the top of the menu, so the
// order must follow the menu's.
enum MenuItem { Bombs, Rockets, ChangeMap, HowToPlay, Credits, Exit };

// Adds nothing to OpenGame; it only gives the tests a short local name for it.
class Duel : public OpenGame {};

// Fixture that shares one running game between its tests. SetUp brings that game back to a known
// state, so a test may leave ground, health or menu changed, but not things SetUp does not touch,
// such as the quotes.
class DuelTest : public ::testing::Test {
protected:
    // Static because googletest builds a new fixture object for each test, while the game must
    // outlive them. Null means that no game has been started.
    static Duel* duel;

    // Runs once, after the last test of the suite. If every test was skipped the pointer is still
    // null, and deleting null does nothing.
    static void TearDownTestSuite() {
        delete duel;
        duel = nullptr;
    }

    // A bomb round on flat ground with no key held, after both players have hopped in and landed.
    void SetUp() override {
        // The GUI is process-wide and built once; under CTest each test has a process of its own.
        if (!duel && Gui::instance().getMainMenu()) GTEST_SKIP() << "another game already built the GUI here";
        // A fatal failure inside startGame() returns only from that function, so the null check
        // that follows is what keeps the rest of SetUp from using a missing game.
        if (!duel) startGame();
        ASSERT_NE(duel, nullptr) << "the game initialises";
        GlWindow::useWorldProjection();
        // Comes before choose(Bombs), because the round places the players on the ground it finds.
        // It is done for each test since the map and height editor tests change the heights.
        flattenGround();
        // Clears keys by hand, as a test that stopped at a failed assertion may never have sent
        // its releases.
        for (int i = 0; i < 2; ++i)
            duel->moveLeft[i] = duel->moveRight[i] = duel->aimUp[i] = duel->aimDown[i] = duel->fireHeld[i] =
                false;
        // The game's own flags and the GUI's panels are separate state, so both are reset.
        duel->howToPlayShown = duel->creditsShown = false;
        duel->theGui().showHowToPlay(false);
        duel->theGui().showCredits(false);
        duel->choose(Bombs);
        // 30 frames are 1.5 seconds, long enough for the hop. The tests that count jumps need both
        // players to begin on the ground.
        duel->frames(30);
        ASSERT_FALSE(blue().inAir) << "blue has landed after hopping in";
        ASSERT_FALSE(red().inAir) << "red has landed after hopping in";
    }

    // Once per test program, in the first test's set-up so that a window failure fails it.
    static void startGame() {
        // The last argument 0 keeps a driver that the environment already names. It has to be set
        // before onInit(), where the game starts up.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The window opens first so that a GL context exists when the game initialises.
        GlWindow::ensureOpen();
        // Returns with duel still null if the window could not be opened, which SetUp then
        // reports.
        if (::testing::Test::HasFatalFailure()) return;
        duel = new Duel;
        duel->onInit();
    }
    static void flattenGround() { duel->flattenGround(groundHeight); }
    // Play time far enough from the last aim-up presses that the next press is not a double tap.
    static void forgetAimUpPresses() {
        // Puts both last presses one second of play time back: at play time 1.5 they become 0.5. A
        // test that expects a press to aim, not jump, calls this first.
        duel->lastAimUpPress[0] = duel->lastAimUpPress[1] = duel->playTime - 1;
    }

    static Player& blue() { return duel->players[0]; }
    static Player& red() { return duel->players[1]; }
    // The animation number chosen by the game's rules, which need not be the one the model shows;
    // the animation key's test reads the model instead.
    static int animationOf(const Player& p) { return p.animation; } // the rules' choice
    // Gives -1 when the player has no model, a value no real animation has.
    static int shownAnimationOf(const Player& p) { return p.model ? p.model->currentAnimation() : -1; }
};

Duel* DuelTest::duel = nullptr;

TEST_F(DuelTest, StartingARoundPlacesBothPlayersHoppingInFromTheEdges) {
    // Started again although SetUp did so, because there the players have already landed. Here the
    // start values are checked before any frame moves them, so exact comparison works.
    duel->choose(Bombs);
    EXPECT_EQ(duel->state, Playing);
    EXPECT_FALSE(duel->paused);
    EXPECT_FALSE(duel->menuShown()) << "the menu closes when a round starts";
    EXPECT_FLOAT_EQ(duel->projectileGravity, -0.9f) << "bombs fall fast";
    EXPECT_STREQ(duel->theGui().getDebugLabel()->getText(), "oyun basladi! buyrun zapraun...");

    EXPECT_EQ(blue().x, 1.0f);
    EXPECT_EQ(blue().y, groundHeight);
    EXPECT_TRUE(blue().facingRight);
    EXPECT_EQ(blue().aimAngle, 0.0f);
    EXPECT_EQ(red().x, 19.0f);
    EXPECT_EQ(red().y, groundHeight);
    EXPECT_FALSE(red().facingRight);
    EXPECT_EQ(red().aimAngle, 180.0f) << "red aims to the left";
    for (const Player* p : {&blue(), &red()}) {
        EXPECT_TRUE(p->inAir) << "both hop in";
        EXPECT_EQ(p->jumpCount, 1) << "the hop counts as a jump";
        EXPECT_EQ(animationOf(*p), 2);
    }
    EXPECT_GT(blue().jumpVelocity.x, 0.0f) << "blue hops towards the middle";
    EXPECT_LT(red().jumpVelocity.x, 0.0f) << "red hops towards the middle";

    // The round from the first choice is still running, with gravity -0.9, so the new value shows
    // that the second choice took effect.
    duel->choose(Rockets);
    EXPECT_FLOAT_EQ(duel->projectileGravity, -0.1f) << "rockets fly nearly straight";
    EXPECT_EQ(duel->state, Playing) << "choosing a mode during a round starts a new one";
}

TEST_F(DuelTest, TheMenuIsWorkedWithRealKeys) {
    duel->tap(SDLK_ESCAPE);
    ASSERT_TRUE(duel->menuShown());
    // Six presses, one for each menu item, bring the selection to the top whatever was chosen
    // last; one step down then reaches Rockets. SetUp left gravity at -0.9, so -0.1 can only come
    // from that item.
    for (int i = 0; i < 6; ++i)
        duel->tap(SDLK_UP);
    duel->tap(SDLK_DOWN);
    duel->tap(SDLK_RETURN);
    EXPECT_FLOAT_EQ(duel->projectileGravity, -0.1f) << "the second item starts a rocket round";
    EXPECT_FALSE(duel->paused);
    EXPECT_FALSE(duel->menuShown());
}

TEST_F(DuelTest, KeysPressedWhileTheMenuIsOpenDoNotReachThePlayers) {
    // Moves earlier presses out of reach, so that any jump after the menu closes would have to
    // come from the presses below.
    forgetAimUpPresses();
    duel->tap(SDLK_ESCAPE);
    ASSERT_TRUE(duel->menuShown());
    // Up and w appear twice, which would be a double tap and a jump for each player if the keys
    // got through.
    for (SDLKey sym : {SDLK_UP, SDLK_DOWN, SDLK_UP, SDLK_w, SDLK_w, SDLK_p, SDLK_LEFT})
        duel->press(sym);
    EXPECT_FALSE(duel->aimUp[1] || duel->aimDown[1] || duel->fireHeld[1] || duel->moveLeft[1])
        << "red's keys work the menu only";
    EXPECT_FALSE(duel->aimUp[0]) << "blue's too";
    // The keys are let go while the menu is still open, so nothing is held when play resumes.
    for (SDLKey sym : {SDLK_UP, SDLK_DOWN, SDLK_w, SDLK_p, SDLK_LEFT})
        duel->release(sym);
    duel->tap(SDLK_ESCAPE);
    ASSERT_FALSE(duel->menuShown());
    // One frame of play gives a press remembered from the menu the chance to show itself as a
    // jump.
    duel->frames(1);
    EXPECT_FALSE(red().inAir) << "the up arrow pressed in the menu does not make red jump on resume";
    EXPECT_FALSE(blue().inAir);
    EXPECT_EQ(red().jumpCount, 0);
}

TEST_F(DuelTest, HoldingLeftAndRightTogetherWalksLeft) {
    // Far enough from both edges that the walk is not cut short.
    blue().setPosition(5, groundHeight);
    duel->press(SDLK_a);
    duel->press(SDLK_d);
    // Ten frames are 0.5 seconds, so blue walks 0.66 units, from 5 to 4.34. Had the keys cancelled
    // out, x would still be 5.
    duel->frames(10);
    EXPECT_NEAR(blue().x, 5 - 1.32 * 0.5, 1e-3) << "half a second at 1.32 units per second, leftwards";
    EXPECT_EQ(animationOf(blue()), 2) << "a walking player plays animation 2";
    duel->release(SDLK_a);
    duel->release(SDLK_d);
    // The animation is chosen while a frame is played, so the release shows only after one more
    // frame.
    duel->frames(1);
    EXPECT_EQ(animationOf(blue()), 0) << "a standing player plays animation 0";
}

TEST_F(DuelTest, HoldingAimUpAndDownTogetherAimsUp) {
    // Needed because a press counted as a double tap would jump and leave aimUp false, and the
    // barrel would not rise.
    forgetAimUpPresses();
    duel->press(SDLK_w);
    duel->press(SDLK_s);
    // Two frames are 0.1 seconds, which gives 20 degrees from the starting angle of 0.
    duel->frames(2);
    EXPECT_NEAR(blue().aimAngle, 200 * 2 * frameSeconds, 1e-3) << "200 degrees per second upwards";
    duel->release(SDLK_w);
    duel->release(SDLK_s);
}

// Red's angles run the other way: facing left, aiming up lowers the angle from 180 to 90 and
// aiming down raises it to 270.
TEST_F(DuelTest, AimingStopsStraightUpInBothFacings) {
    forgetAimUpPresses();
    duel->press(SDLK_w);
    duel->press(SDLK_UP);
    // 20 frames would turn a barrel by 200 degrees, more than the 90 up to the first stop and the
    // 180 from there to the lower one. Each barrel therefore reaches its limit and is held exactly
    // on it.
    duel->frames(20);
    EXPECT_EQ(blue().aimAngle, 90.0f) << "facing right, aim-up stops at 90";
    EXPECT_EQ(red().aimAngle, 90.0f) << "facing left, aim-up from 180 also stops at 90";
    duel->release(SDLK_w);
    duel->release(SDLK_UP);
    duel->press(SDLK_s);
    duel->press(SDLK_DOWN);
    duel->frames(20);
    EXPECT_EQ(blue().aimAngle, -90.0f) << "facing right, aim-down stops at -90";
    EXPECT_EQ(red().aimAngle, 270.0f) << "facing left, aim-down stops at 270";
    duel->release(SDLK_s);
    duel->release(SDLK_DOWN);
}

TEST_F(DuelTest, WalkingStopsAtTheEdgesOfTheField) {
    // One frame covers 0.066 units, so blue would get to 20.046 and is put back to 19.99. On the
    // left 0.06 would become -0.006 and is raised to 0.05.
    blue().setPosition(19.98f, groundHeight);
    duel->press(SDLK_d);
    duel->frames(1);
    EXPECT_FLOAT_EQ(blue().x, 19.99f) << "walking right past 20 ends at 19.99";
    duel->release(SDLK_d);
    blue().setPosition(0.06f, groundHeight);
    duel->press(SDLK_a);
    duel->frames(1);
    EXPECT_FLOAT_EQ(blue().x, 0.05f) << "walking left past 0.05 ends at 0.05";
    duel->release(SDLK_a);
}

// One row for movePlayer: the state and height before the call, and those expected after it.
struct LandingCase {
    const char* what;
    bool inAir;
    float y;
    bool expectInAir;
    float expectY;
};

TEST_F(DuelTest, MovePlayerLandsAFallingPlayerAndKeepsAStandingOneOnTheGround) {
    const LandingCase cases[] = {
        {"a falling player below the ground lands on it", true, groundHeight - 0.1f, false, groundHeight},
        {"a player in the air above the ground stays in the air", true, groundHeight + 1, true,
         groundHeight + 1},
        {"a standing player is kept on the ground", false, groundHeight + 1, false, groundHeight},
    };
    for (const LandingCase& c : cases) {
        blue().setPosition(5, c.y);
        blue().inAir = c.inAir;
        // Set above 0 so that the reset by a landing can be seen.
        blue().jumpCount = 2;
        // A frame time of 0 leaves out flight and walking, so only the ground rule acts: 1.9 in
        // the air becomes 2.0, 3.0 in the air stays, and 3.0 while standing drops to 2.0.
        duel->world.movePlayer(blue(), 0);
        EXPECT_EQ(blue().inAir, c.expectInAir) << c.what;
        EXPECT_EQ(blue().y, c.expectY) << c.what;
        if (c.inAir && !c.expectInAir) {
            EXPECT_EQ(blue().jumpCount, 0) << "a landing allows three jumps again";
        }
    }
}

// Mirroring takes the angle from 180, so 30 becomes 150 and a second turn brings back 30. Without
// that step the barrel would point behind the player after a turn.
TEST_F(DuelTest, PassingTheOpponentTurnsThePlayerAndMirrorsItsAim) {
    blue().setPosition(5, groundHeight);
    blue().aimAngle = 30;
    red().setPosition(3, groundHeight);
    // With no time passing the call only works out the facing from the two positions. It updates
    // just the player it is given, which is why red gets a call of its own further down.
    duel->world.movePlayer(blue(), 0);
    EXPECT_FALSE(blue().facingRight) << "the opponent is now on the left";
    EXPECT_FLOAT_EQ(blue().aimAngle, 150.0f) << "the barrel is mirrored";
    red().setPosition(7, groundHeight);
    duel->world.movePlayer(blue(), 0);
    EXPECT_TRUE(blue().facingRight);
    EXPECT_FLOAT_EQ(blue().aimAngle, 30.0f) << "passing back mirrors the barrel back";

    // Red was last to the right of blue and so faced left; equal positions must turn it to the
    // right, while blue keeps its facing.
    red().setPosition(5, groundHeight);
    duel->world.movePlayer(blue(), 0);
    duel->world.movePlayer(red(), 0);
    EXPECT_TRUE(blue().facingRight) << "at the same x both face right";
    EXPECT_TRUE(red().facingRight) << "at the same x both face right";
}

TEST_F(DuelTest, ASinglePressInTheFirstThreeTenthsOfPlayIsADoubleTap) {
    // Both the play time and the last press start at 0 in a new game.
    duel->playTime = 0.1;
    // The gap between the two times is 0.1 seconds, so the start value 0 serves as the earlier
    // press of the pair.
    duel->lastAimUpPress[0] = 0;
    duel->press(SDLK_w);
    EXPECT_TRUE(blue().inAir) << "the first press already jumps";
    EXPECT_EQ(blue().jumpCount, 1);
    EXPECT_FALSE(duel->aimUp[0]) << "a jumping press does not aim";
    duel->release(SDLK_w);
}

TEST_F(DuelTest, FivePressesInQuickSuccessionJumpThreeTimes) {
    forgetAimUpPresses();
    // The first press only leaves its time behind. Each later press pairs with the one just before
    // it, so presses two to four all jump, and the fifth meets the limit of three.
    const int expectedJumps[5] = {0, 1, 2, 3, 3};
    for (int press = 0; press < 5; ++press) {
        duel->tap(SDLK_w);
        EXPECT_EQ(blue().jumpCount, expectedJumps[press]) << "jumps after press " << press + 1;
    }
    EXPECT_EQ(animationOf(blue()), 2) << "a double tap plays animation 2";

    // The 1.5 seconds also separate the new taps from the old ones. The first of them therefore
    // does not jump, and two taps give a count of 1.
    duel->frames(30);
    ASSERT_FALSE(blue().inAir) << "landed";
    duel->tap(SDLK_w);
    duel->tap(SDLK_w);
    EXPECT_EQ(blue().jumpCount, 1) << "a landing allows jumping again";
}

// The counterpart to the double tap tests: a lone press sets aimUp and leaves the player on the
// ground, and the release clears it.
TEST_F(DuelTest, WhileAimUpIsHeldTheBarrelTurnsOnlyWithoutADoubleTap) {
    forgetAimUpPresses();
    duel->press(SDLK_UP);
    EXPECT_TRUE(duel->aimUp[1]) << "a single press turns the barrel while held";
    EXPECT_FALSE(red().inAir);
    duel->release(SDLK_UP);
    EXPECT_FALSE(duel->aimUp[1]);
}

// One reason for not firing. arrange brings it about after fire has been pressed and before it is
// released.
struct FireCase {
    const char* why;
    std::function<void()> arrange;
};

// Whether a shot is possible is asked of mayFire(), not found by counting projectiles.
TEST_F(DuelTest, ReleasingFireWithoutAmmunitionDuringCooldownOrWhilePausedFiresNothing) {
    const FireCase cases[] = {
        {"no ammunition", [] { blue().setAmmo(0); }},
        {"cooling down", [] { blue().startCooldown(); }},
        {"paused", [] { duel->paused = true; }},
    };
    for (const FireCase& c : cases) {
        // Takes back what the row before did to blue. The pause belongs to the game and not to the
        // player, so it is undone separately.
        blue().reset();
        duel->paused = false;
        // Shows that firing was possible before arrange ran, so the refusal afterwards has the
        // row's reason and no other.
        ASSERT_TRUE(duel->world.mayFire(0)) << "a rested player with ammunition may fire";
        duel->press(SDLK_SPACE);
        EXPECT_TRUE(duel->fireHeld[0]);
        c.arrange();
        EXPECT_FALSE(duel->world.mayFire(0)) << c.why;
        duel->release(SDLK_SPACE);
        EXPECT_FALSE(duel->fireHeld[0]) << "the release clears the fire key however it ends: " << c.why;
    }
    duel->paused = false;
}

TEST_F(DuelTest, HoldingFireChargesAndReleasingLetsThePowerFall) {
    duel->press(SDLK_p);
    duel->frames(8);
    // Red starts at 0.1 and gains 0.05 a frame, which makes 0.5 after eight frames.
    EXPECT_NEAR(red().power, 0.1 + 8 * frameSeconds, 1e-4) << "power rises by one unit per second";
    // Another 20 frames would lead to 1.5 without a limit. A step that would pass 1 is not taken,
    // so the power may rest up to one step, 0.05, below it.
    duel->frames(20);
    EXPECT_LE(red().power, 1.0f) << "power stops short of its top";
    EXPECT_GT(red().power, 1.0f - frameSeconds - 1e-4);
    duel->release(SDLK_p);
    // Read before the next frame, as the fall begins with the first frame after the release.
    const float charged = red().power;
    duel->frames(4);
    EXPECT_NEAR(red().power, charged - 4 * frameSeconds, 1e-4) << "power falls by one unit per second";

    blue().setAmmo(0);
    // A middle value, from which both a rise and a fall would be noticed.
    blue().setPower(0.5f);
    duel->press(SDLK_SPACE);
    duel->frames(4);
    EXPECT_FLOAT_EQ(blue().power, 0.5f) << "without ammunition holding fire leaves the power alone";
    duel->release(SDLK_SPACE);
}

// Health values to set and the index of the expected winner: 0 for blue, 1 for red.
struct RoundEndCase {
    const char* what;
    int blueHealth, redHealth;
    int winner;
};

TEST_F(DuelTest, ARoundEndsWhenAHealthFallsBelowZero) {
    const RoundEndCase cases[] = {
        {"blue falls", -1, 5, 1},
        {"red falls", 5, -1, 0},
        {"both fall in one frame: red wins", -1, -1, 1},
    };
    for (const RoundEndCase& c : cases) {
        // Starts a new round for each row, since the row before ended in RoundOver.
        duel->choose(Bombs);
        blue().setHealth(c.blueHealth);
        red().setHealth(c.redHealth);
        // The health is looked at while a frame is played, so setting it alone does not end the
        // round.
        duel->frames(1);
        EXPECT_EQ(duel->state, RoundOver) << c.what;
        ASSERT_NE(duel->world.winner, -1) << c.what;
        EXPECT_EQ(duel->world.winner, c.winner) << c.what;
        EXPECT_STREQ(duel->announcer->speech(c.winner), "eyooooo!!! zapradum!") << c.what;
        // With two players 1 - winner is the index of the loser: 0 for 1 and 1 for 0.
        EXPECT_STREQ(duel->announcer->speech(1 - c.winner), "aarrrgggghh!") << c.what;
        EXPECT_STREQ(duel->theGui().getDebugLabel()->getText(), "BRAVO!! super zapradun!!!") << c.what;
        EXPECT_EQ(animationOf(blue()), 14) << "both play the death animation: " << c.what;
        EXPECT_EQ(animationOf(red()), 14) << "both play the death animation: " << c.what;
    }
}

TEST_F(DuelTest, AfterARoundEndsTheLoserNoLongerWalksAimsOrCharges) {
    blue().setHealth(-1);
    duel->frames(1);
    ASSERT_EQ(duel->state, RoundOver);
    // Taken after the round has ended and before any key goes down, so a later difference could
    // come only from the keys or from frames after the end.
    const float x = blue().x, aim = blue().aimAngle, power = blue().power;
    // A double tap also leaves aimUp false. Ruling it out makes the check below speak for the end
    // of the round.
    forgetAimUpPresses();
    duel->press(SDLK_a);
    duel->press(SDLK_w);
    duel->press(SDLK_SPACE);
    EXPECT_FALSE(duel->aimUp[0]) << "aim-up presses are ignored once the round is over";
    // In a running round ten frames would be enough for 0.66 units of walking, 100 degrees of aim
    // and 0.5 of power, so a key that still worked would stand out.
    duel->frames(10);
    EXPECT_EQ(blue().x, x);
    EXPECT_EQ(blue().aimAngle, aim);
    EXPECT_EQ(blue().power, power);
    duel->release(SDLK_a);
    duel->release(SDLK_w);
    duel->release(SDLK_SPACE);
}

TEST_F(DuelTest, TheLoserKnockedIntoTheAirByTheDecidingHitLandsOnTheGround) {
    blue().setHealth(-1);
    // Given before the frame that ends the round, so blue is already in the air when its controls
    // stop. The fall must go on without them.
    blue().jump(-2.0f, 8.0f); // the deciding hit's knock-back
    duel->frames(1);
    ASSERT_EQ(duel->state, RoundOver);
    duel->frames(60);
    EXPECT_FALSE(blue().inAir) << "the loser has landed";
    EXPECT_FLOAT_EQ(blue().y, groundHeight) << "on the ground, not below it";
}

TEST_F(DuelTest, TheWinnerHopsAboutEvenBehindTheMenu) {
    blue().setHealth(-1);
    duel->frames(1);
    ASSERT_EQ(duel->world.winner, 1);
    // The winner may be anywhere in a hop on a given frame, so the highest point of 20 frames is
    // kept instead of a single height.
    float highest = red().y;
    for (int i = 0; i < 20; ++i) {
        duel->frames(1);
        highest = std::max(highest, red().y);
    }
    EXPECT_GT(highest, groundHeight + 0.3f) << "the winner leaves the ground";

    duel->tap(SDLK_ESCAPE);
    ASSERT_TRUE(duel->paused);
    // Red may be in the middle of a hop when the menu opens. It is put on the ground by hand so
    // that a take-off in the next frame must have begun during the pause.
    red().setPosition(red().x, groundHeight);
    red().inAir = false;
    red().jumpCount = 0;
    duel->frames(1);
    EXPECT_TRUE(red().inAir) << "a standing winner takes off while the menu is open";
    EXPECT_EQ(red().jumpCount, 1);
    duel->tap(SDLK_ESCAPE);
}

// Escape goes back one level at a time: from the panel to the menu, then from the menu to the
// game. Only the second step ends the pause.
TEST_F(DuelTest, EscapeOnAnOpenPanelGoesBackToTheMenuAndKeepsThePause) {
    for (int item : {HowToPlay, Credits}) {
        duel->tap(SDLK_ESCAPE);
        ASSERT_TRUE(duel->paused) << "escape opens the menu and pauses";
        duel->choose(item);
        const Panel* panel =
            item == HowToPlay ? duel->theGui().getHowToPanel() : duel->theGui().getCreditsPanel();
        ASSERT_TRUE(panel->visible) << "the menu item opens its panel";

        duel->tap(SDLK_ESCAPE);
        EXPECT_FALSE(panel->visible) << "escape closes the panel";
        EXPECT_TRUE(duel->menuShown()) << "and shows the main menu";
        EXPECT_TRUE(duel->paused) << "the pause is left as it was";
        // These flags are the game's own record of an open panel. One left set would disagree with
        // the panel that has just been hidden.
        EXPECT_FALSE(duel->howToPlayShown || duel->creditsShown);

        duel->tap(SDLK_ESCAPE);
        EXPECT_FALSE(duel->menuShown()) << "a second escape puts the menu away";
        EXPECT_FALSE(duel->paused) << "and unpauses";
    }
}

TEST_F(DuelTest, WhilePausedPlayTimeAndPlayersStandStill) {
    duel->tap(SDLK_ESCAPE);
    ASSERT_TRUE(duel->paused);
    const double time = duel->playTime;
    // Blue gets a speed during the pause, so a frame that still moved players would change its
    // position.
    blue().jump(1, 4);
    const float x = blue().x, y = blue().y;
    duel->frames(5);
    EXPECT_EQ(duel->playTime, time);
    EXPECT_EQ(blue().x, x) << "a paused player does not fly";
    EXPECT_EQ(blue().y, y);
    duel->tap(SDLK_ESCAPE);
    duel->frames(1);
    // Exactly one step is added, so the five paused frames are not made up for later.
    EXPECT_DOUBLE_EQ(duel->playTime, time + frameSeconds) << "play time runs again without the menu";
}

// The samples run from 0 to 20, and sample 5 is read back at x = 5, one sample for each unit of
// the field.
TEST_F(DuelTest, TheHeightEditorStaysWithinTheSamples) {
    duel->controls.setEditSample(0);
    duel->tap(SDLK_1);
    EXPECT_EQ(duel->controls.editSample(), 0) << "'1' at the first sample stays there";
    duel->controls.setEditSample(20);
    duel->tap(SDLK_2);
    EXPECT_EQ(duel->controls.editSample(), 20) << "'2' at the last sample stays there";
    // One step down from 20 shows that the keys still move the choice after being stopped at an
    // end.
    duel->tap(SDLK_1);
    EXPECT_EQ(duel->controls.editSample(), 19);

    duel->controls.setEditSample(5);
    duel->tap(SDLK_KP_PLUS);
    EXPECT_NEAR(duel->ground.heightAt(5), groundHeight + 0.1f, 1e-5) << "keypad plus raises the sample";
    // The sample stands at 2.1 after the plus, so two steps of 0.1 down bring it to 1.9, below
    // where it began.
    duel->tap(SDLK_KP_MINUS);
    duel->tap(SDLK_KP_MINUS);
    EXPECT_NEAR(duel->ground.heightAt(5), groundHeight - 0.1f, 1e-5) << "keypad minus lowers it";
    EXPECT_EQ(duel->ground.heightAt(4), groundHeight) << "the other samples stay";
}

TEST_F(DuelTest, TheAnimationKeyWrapsAfterTheLastAnimation) {
    const int count = blue().animationCount();
    // The last check expects animation 1 after animation 0, which needs a model with at least two.
    ASSERT_GT(count, 1) << "the blue model has animations";
    // Sets the animation the next press will show, so the first tap shows count - 1 and only the
    // second wraps to 0.
    duel->scene->setDebugAnimation(count - 1);
    duel->tap(SDLK_3);
    EXPECT_EQ(shownAnimationOf(blue()), count - 1);
    duel->tap(SDLK_3);
    EXPECT_EQ(shownAnimationOf(blue()), 0) << "after the last animation comes the first";
    duel->tap(SDLK_3);
    EXPECT_EQ(shownAnimationOf(blue()), 1);
}

TEST_F(DuelTest, ChangingTheMapDuringARoundPutsThePlayersOnTheNewGround) {
    blue().setPosition(4.5f, groundHeight);
    duel->choose(ChangeMap);
    EXPECT_STREQ(duel->theGui().getMapLabel()->getText(), duel->terrain->currentMapPath());
    EXPECT_FLOAT_EQ(blue().x, 4.5f) << "the player keeps its x";
    // Compared with the new ground's own height, so the check holds whichever map comes next.
    EXPECT_FLOAT_EQ(blue().y, duel->ground.heightAt(4.5f)) << "and stands on the new ground";
    EXPECT_FLOAT_EQ(red().y, duel->ground.heightAt(red().x));
    EXPECT_EQ(duel->state, Playing) << "the round goes on";
    EXPECT_FALSE(duel->paused);
}

TEST_F(DuelTest, PickQuotesWithoutQuotesLeavesTheSpeechAlone) {
    // A copy, not a reference, so it keeps the loaded quotes when setQuotes() replaces them. They
    // go back at the end because the announcer is shared with the other tests.
    const std::vector<std::string> saved = duel->announcer->quotes();
    duel->announcer->say(0, "blue line");
    duel->announcer->say(1, "red line");
    duel->announcer->setQuotes({});
    // With nothing to choose from, both lines must stay as say() left them.
    duel->announcer->pickQuotes();
    EXPECT_STREQ(duel->announcer->speech(0), "blue line");
    EXPECT_STREQ(duel->announcer->speech(1), "red line");

    duel->announcer->setQuotes({"tek laf"});
    duel->announcer->pickQuotes();
    EXPECT_STREQ(duel->announcer->speech(0), "tek laf") << "with one quote both players say it";
    EXPECT_STREQ(duel->announcer->speech(1), "tek laf");
    duel->announcer->setQuotes(saved);
}

TEST_F(DuelTest, SayCutsALongLineToTheBuffer) {
    const std::string longLine(400, 'z');
    duel->announcer->say(1, longLine.c_str());
    // Of 400 characters the first 255 remain. The speech is turned into a std::string so that the
    // text is compared and not the pointer.
    EXPECT_EQ(std::string(duel->announcer->speech(1)), longLine.substr(0, 255));
}

TEST_F(DuelTest, ShuttingDownTwiceDoesNoHarm) {
    duel->onShutdown();
    duel->onShutdown();
    duel->sound.init(); // the sound back for the tests that follow
    // A frame after the two shutdowns shows that the game can still be played.
    duel->frames(1);
}

// The text is written to the file as it stands; quotes lists what must be read from it, in order.
struct QuotesCase {
    const char* name;
    std::string text;
    std::vector<std::string> quotes;
};

// A piece needs at least two characters with its line end counted: "a" and its line end are kept,
// while an empty line or a lone "x" is dropped. 300 characters arrive as 255 and 45. After exactly
// 255 only the line end is left, and it is dropped like an empty line.
TEST(Quotes, AreReadLineByLineInPiecesOfAtMost255Characters) {
    const std::string long300(300, 'q');
    const QuotesCase cases[] = {
        {"a letter, an empty line, two letters", "a\n\nbc\n", {"a", "bc"}},
        {"last line without a line end", "first\nlast", {"first", "last"}},
        {"carriage return and line feed count as one line end", "ab\r\n\r\ncd\r\n", {"ab", "cd"}},
        {"blanks are kept", "  \n two words \n", {"  ", " two words "}},
        {"a single character without a line end is too short", "x", {}},
        {"a long line arrives in two pieces", long300 + "\n", {long300.substr(0, 255), long300.substr(255)}},
        {"a line of exactly 255 characters leaves its line end alone",
         std::string(255, 'k') + "\nz\n",
         {std::string(255, 'k'), "z"}},
        {"an empty file", "", {}},
    };
    for (const QuotesCase& c : cases) {
        TempDir dir;
        dir.write("data/quotes.txt", c.text);
        // loadQuotes() takes no path and finds data/quotes.txt from the working directory. inDir
        // is declared after dir and so is destroyed before it.
        ScopedChdir inDir(dir.path());
        // A new announcer for each row starts without quotes from the row before, and needs no
        // running game.
        Announcer fresh;
        fresh.loadQuotes();
        EXPECT_EQ(fresh.quotes(), c.quotes) << c.name;
    }
}

TEST(Quotes, AMissingFileGivesNoQuotes) {
    TempDir dir;
    // The folder is empty, so not even data/ exists; loading must come back with an empty list.
    ScopedChdir inDir(dir.path());
    Announcer fresh;
    fresh.loadQuotes();
    EXPECT_TRUE(fresh.quotes().empty());
}

} // namespace
