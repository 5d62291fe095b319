// A duellist's own record: its limits, its flight, its reach, and how it is drawn.
#include "game/world/Player.h"

#include "engine/models/Md2Model.h"
#include "game/Settings.h"
#include "support/CaseName.h"
#include "support/GlWindow.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Player, IsBuiltRedAtTheOriginFacingRightWithRoundStartValues) {
    Player p;
    // Index -1 stands for a player that has not been given a place in the duel yet. reset picks
    // the colour from the index, so until then the built-in red is what shows.
    EXPECT_EQ(p.index, -1);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_TRUE(p.facingRight);
    EXPECT_FALSE(p.inAir);
    EXPECT_EQ(p.colour[0], 1.0f) << "a player without an index is red until its first reset";
    EXPECT_EQ(p.colour[2], 0.0f);
    EXPECT_EQ(p.ammo, 15);
    EXPECT_FLOAT_EQ(p.power, 0.1f);
    EXPECT_EQ(p.speed, 2.0f);
    // Below zero means ready to fire. reset puts this same -1 back, and update keeps lowering it,
    // so the value says nothing about how long a player has been ready.
    EXPECT_EQ(p.cooldown, -1.0f) << "a new player may fire at once";
}

// Sets the configured health limits for one test and puts the previous ones back.
class HealthLimits {
public:
    // The initialiser list copies the settings before the body runs, so saved holds the values
    // from before the test. Assigning first and copying afterwards would save the test's own
    // limits.
    HealthLimits(int start, int ceiling) : saved(Settings::instance()) {
        Settings::instance().start_health = start;
        Settings::instance().max_health = ceiling;
    }
    // Runs at the end of the test's scope, even when a failed ASSERT returns early, so the limits
    // do not leak into the next test. Only the two health fields go back; a test that changes
    // another setting through the shared instance has to restore it itself.
    ~HealthLimits() {
        Settings::instance().start_health = saved.start_health;
        Settings::instance().max_health = saved.max_health;
    }

private:
    Settings saved;
};

TEST(Player, ResetTakesItsColourFromTheIndexAndItsHealthFromTheSettings) {
    // Declared before the player, so the limits are in force when it is built and are lifted only
    // after it is destroyed.
    HealthLimits limits(3, 7);
    Player p;
    p.index = 0;
    // Each field checked after reset is first moved off its starting value, because a reset that
    // did nothing would otherwise pass. The power of 0.8 lies inside the accepted range, so
    // setPower really stores it.
    p.health = 1;
    p.ammo = 2;
    p.aimAngle = 45;
    p.jumpCount = 2;
    p.cooldown = 0.3f;
    p.setPower(0.8f);
    p.reset();
    EXPECT_EQ(p.colour[0], 0.0f);
    EXPECT_EQ(p.colour[1], 0.0f);
    EXPECT_EQ(p.colour[2], 1.0f) << "player 0 is blue";
    EXPECT_EQ(p.health, 3) << "the starting health comes from start_health";
    EXPECT_EQ(p.ammo, 15);
    EXPECT_FLOAT_EQ(p.power, 0.1f);
    EXPECT_EQ(p.aimAngle, 0.0f);
    EXPECT_EQ(p.jumpCount, 0);
    EXPECT_EQ(p.cooldown, -1.0f);
}

TEST(Player, HealthLimitsComeFromConfigKeysWithDefaultsFiveAndTen) {
    TempDir dir;
    Settings configured;
    // Reads into a local Settings object, so the shared instance that other tests use stays
    // untouched.
    configured.read(dir.write("config.ini", "scrw = 800\nstart_health = 3\nmax_health = 7\n").c_str());
    EXPECT_EQ(configured.start_health, 3);
    EXPECT_EQ(configured.max_health, 7);
    Settings unconfigured;
    // The second file exists and holds a valid key, so the defaults checked below come from the
    // missing health keys and not from a file that could not be read.
    unconfigured.read(dir.write("other.ini", "scrw = 800\n").c_str());
    EXPECT_EQ(unconfigured.start_health, 5) << "a missing start_health keeps the default";
    EXPECT_EQ(unconfigured.max_health, 10) << "a missing max_health keeps the default";
}

TEST(Player, HealthAndAmmunitionRefuseValuesAboveTheirCeilings) {
    // The ceiling of 10 comes from the settings, so it is fixed here. The ammunition ceiling of 15
    // is not part of these limits.
    HealthLimits limits(5, 10);
    Player p;
    p.setHealth(10);
    EXPECT_EQ(p.health, 10) << "the ceiling itself is allowed";
    p.setHealth(11);
    EXPECT_EQ(p.health, 10) << "a health bonus at the ceiling changes nothing";
    p.setHealth(-1);
    EXPECT_EQ(p.health, -1) << "health may fall below zero: that loses the round";
    p.setAmmo(16);
    EXPECT_EQ(p.ammo, 15) << "ammunition never passes 15";
    p.setAmmo(0);
    EXPECT_EQ(p.ammo, 0);
}

// One row of the power table: set start, then requested, and expect the result. start itself
// passes through setPower, so it has to lie within 0.1 to 1.0, or it would be refused and the row
// would begin from the built-in 0.1.
struct PowerCase {
    const char* name;
    float start, requested, expected;
};

// GoogleTest finds this function by its argument type and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PowerCase& c, std::ostream* os) {
    *os << c.name;
}

// Both bounds are inclusive, and a value outside them is dropped rather than clamped: from 0.5 a
// request for 1.01 leaves 0.5, not 1.0. The last two rows are steps of 0.1 that cross a bound,
// 0.95 to 1.05 and 0.15 to 0.05, and there the power stays where it was.
const PowerCase powerCases[] = {
    {"lower bound kept", 0.5f, 0.1f, 0.1f},
    {"upper bound kept", 0.5f, 1.0f, 1.0f},
    {"inside kept", 0.5f, 0.7f, 0.7f},
    {"below refused", 0.5f, 0.09f, 0.5f},
    {"above refused", 0.5f, 1.01f, 0.5f},
    {"charging past the top refused", 0.95f, 0.95f + 0.1f, 0.95f},
    {"falling past the bottom refused", 0.15f, 0.15f - 0.1f, 0.15f},
};

class PlayerPower : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PlayerPower, SetPowerRefusesValuesOutsideTheRange) {
    const PowerCase& c = GetParam();
    Player p;
    p.setPower(c.start);
    p.setPower(c.requested);
    EXPECT_FLOAT_EQ(p.power, c.expected) << c.name;
}

// The last argument builds the name of each test case. GoogleTest takes only letters, digits and
// underscores there and wants the names to be unique, while the table's names contain spaces.
INSTANTIATE_TEST_SUITE_P(Table, PlayerPower, ::testing::ValuesIn(powerCases), CaseName());

// Each jump replaces the velocity instead of adding to it: after three jumps it is (3, 6), the
// arguments of the third call, not the sum (6, 15). The different arguments show which call was
// the last to take effect.
TEST(Player, JumpsAtMostThreeTimesBeforeLanding) {
    Player p;
    p.jump(1, 4);
    p.jump(2, 5);
    p.jump(3, 6);
    ASSERT_EQ(p.jumpCount, 3);
    p.jump(9, 9);
    EXPECT_EQ(p.jumpCount, 3) << "a fourth jump is refused";
    EXPECT_EQ(p.jumpVelocity.x, 3.0f) << "the refused jump leaves the third jump's velocity";
    EXPECT_EQ(p.jumpVelocity.y, 6.0f);
    EXPECT_TRUE(p.inAir);
}

// One step of 0.5 s from (5, 2) with velocity (1, 4): x = 5 + 1 * 0.5 = 5.5, y = 2 + 4 * 0.5 = 4,
// then the vertical velocity becomes 4 - 10 * 0.5 = -1. With gravity applied first, y would end at
// 1.5. The cooldown goes from -1 to -1.5 in the same call.
TEST(Player, UpdateMovesWithTheOldVelocityThenAppliesGravity) {
    Player p;
    p.setPosition(5, 2);
    p.jump(1.0f, 4.0f);
    p.update(0.5f);
    EXPECT_FLOAT_EQ(p.x, 5.5f);
    EXPECT_FLOAT_EQ(p.y, 4.0f) << "the position uses the velocity before gravity";
    EXPECT_FLOAT_EQ(p.jumpVelocity.y, -1.0f) << "gravity takes 10 units per second squared";
    EXPECT_FLOAT_EQ(p.cooldown, -1.5f) << "the cooldown runs down with every update";
}

TEST(Player, AStandingPlayerStaysWhereItIs) {
    Player p;
    p.setPosition(5, 2);
    p.update(0.5f);
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.y, 2.0f);
}

// The cooldown runs 0.5, then 0.1 after 0.4 s, then -0.1 after 0.6 s. Ready means strictly below
// zero, so a cooldown of exactly 0 still counts as blocked.
TEST(Player, StartCooldownBlocksFiringForHalfASecond) {
    Player p;
    p.startCooldown();
    EXPECT_EQ(p.cooldown, 0.5f);
    p.update(0.4f);
    EXPECT_GE(p.cooldown, 0.0f) << "still cooling down after 0.4 s";
    p.update(0.2f);
    EXPECT_LT(p.cooldown, 0.0f) << "ready again after 0.6 s";
}

TEST(Player, IsTouchingIsStrictAtTheReach) {
    Player p;
    p.setPosition(3, 4);
    // In float this sum rounds to exactly 0.5, and 3.5 is exact too, so the point on the edge is
    // not pushed inside or outside by the test's own rounding.
    const float r = 0.3f, reach = r + 0.2f;
    EXPECT_FALSE(p.isTouching(3 + reach, 4, r)) << "a point exactly at r + 0.2 does not touch";
    EXPECT_TRUE(p.isTouching(3 + reach * 0.99f, 4, r)) << "a point just inside touches";
    EXPECT_TRUE(p.isTouching(3, 4.4f, r));
    // The point is 0.4 away on both axes, less than the reach of 0.5, but its distance is about
    // 0.57. The check above it, 0.4 away on one axis only, does touch.
    EXPECT_FALSE(p.isTouching(3.4f, 4.4f, r)) << "the reach is a circle, not a square";
}

// Drawing, with the real model, seen through a 2 x 2 unit window around the player's feet.
class PlayerDrawing : public ::testing::Test {
protected:
    static constexpr float footX = 10, footY = 5;

    // The window comes first because the GL calls and the asset loading need a context. gluOrtho2D
    // multiplies the current matrix, so the identity is loaded before it. The modelview matrix is
    // selected again for drawing, and the index is set before reset because reset takes the colour
    // from it.
    void SetUp() override {
        GlWindow::ensureOpen();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(footX - 1, footX + 1, footY - 0.5, footY + 1.5);
        glMatrixMode(GL_MODELVIEW);
        player.loadAssets();
        player.index = 0;
        player.reset();
        player.setPosition(footX, footY);
    }

    // Draws the player alone on black and returns which pixels it covers (row-major).
    std::vector<bool> drawnPixels() {
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        player.draw(0, 0, 1);
        // The pixels arrive bottom row first, the same order that row() counts in, so r * width +
        // c finds a pixel in the result. Black is the background, so a pixel counts as covered as
        // soon as one of its channels is not zero.
        std::vector<Pixel> pixels(GlWindow::width * GlWindow::height);
        glReadPixels(0, 0, GlWindow::width, GlWindow::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::vector<bool> covered(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            covered[i] = pixels[i].r || pixels[i].g || pixels[i].b;
        return covered;
    }

    // Window pixel of a world position.
    static int column(float x) { return int((x - (footX - 1)) / 2 * GlWindow::width); }
    // The view is 2 units wide and high on an 800 x 600 window, so a unit is 400 columns but 300
    // rows. World (10, 5.3) is column (10 - 9) / 2 * 800 = 400 and row (5.3 - 4.5) / 2 * 600 =
    // 240.
    static int row(float y) { return int((y - (footY - 0.5f)) / 2 * GlWindow::height); }

    Player player;
};

TEST_F(PlayerDrawing, TheModelIsTintedAndKeepsTheMatrixStack) {
    ASSERT_TRUE(player.model) << "data/tris.md2 loads";
    GLint depthBefore = 0, depthAfter = 0;
    // A push without its pop would leave the player's transform in place for whatever is drawn
    // next and fill the stack frame by frame.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    drawnPixels();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore) << "draw leaves the modelview stack as it found it";

    // The body below the barrel: every pixel drawn there is pure blue.
    int bodyPixels = 0, untinted = 0;
    // The barrel turns about a pivot 0.3 above the feet, so stopping at 0.24 keeps its pixels out
    // of the count. Black pixels are background and are skipped.
    for (int r = row(footY + 0.1f); r < row(footY + 0.24f); ++r) {
        for (int c = column(footX - 0.3f); c < column(footX + 0.3f); ++c) {
            const Pixel p = GlWindow::readPixel(c, r);
            if (!p.r && !p.g && !p.b) continue;
            ++bodyPixels;
            if (p.r || p.g || !p.b) ++untinted;
        }
    }
    // Without a minimum number of body pixels, an empty picture would pass the tint check below
    // with zero untinted pixels.
    EXPECT_GT(bodyPixels, 50) << "the body is drawn between the feet and the barrel";
    EXPECT_EQ(untinted, 0) << "the blue tint leaves only the skin's blue";
}

TEST_F(PlayerDrawing, TheBarrelPointsAlongTheAimWithARedTip) {
    player.aimAngle = 0;
    player.setPower(0.1f);
    drawnPixels();
    // The tip spans 0.3..0.35 units from the pivot, drawn back by 3 * power * 0.05 units.
    const float tipX = footX + 0.325f - 0.015f, barrelY = footY + 0.3f;
    const Pixel tip = GlWindow::readPixel(column(tipX), row(barrelY));
    EXPECT_EQ(tip.r, 255) << "the barrel ends in a red tip";
    EXPECT_EQ(tip.b, 0);
    // At power 0.1 the tip ends at 0.35 - 0.015 = 0.335 units from the pivot, so a point 0.4 away
    // lies clear of it.
    const Pixel pastTip = GlWindow::readPixel(column(footX + 0.4f), row(barrelY));
    EXPECT_EQ(pastTip.r, 0) << "nothing is drawn beyond the tip";

    player.aimAngle = 90;
    drawnPixels();
    // 0.31 is the same distance from the pivot as the tip centre above, 0.325 - 0.015, now
    // measured upwards instead of to the right.
    const Pixel upTip = GlWindow::readPixel(column(footX), row(footY + 0.3f + 0.31f));
    EXPECT_EQ(upTip.r, 255) << "aimed at 90 degrees, the tip is straight above the pivot";
}

TEST_F(PlayerDrawing, FacingLeftMirrorsTheModel) {
    ASSERT_TRUE(player.model) << "data/tris.md2 loads";
    // Both pictures use the same animation and no update runs between them, so the facing is the
    // only thing the test changes.
    player.setAnimation(0);
    player.aimAngle = 90; // the barrel upright, the same in both facings
    player.facingRight = true;
    const std::vector<bool> right = drawnPixels();
    player.facingRight = false;
    const std::vector<bool> left = drawnPixels();

    // Compare the left-facing picture with the right-facing one mirrored about the feet.
    const int centre = column(footX);
    // covered counts the pixels of the right-facing picture whose mirror column lies in the
    // window. The other two count how many of those the left-facing picture covers too, at the
    // mirrored place and at the unchanged place.
    int covered = 0, matching = 0, unmirroredMatching = 0;
    for (int r = 0; r < GlWindow::height; ++r) {
        for (int c = 1; c < GlWindow::width - 1; ++c) {
            const int mirrored = 2 * centre - c;
            if (mirrored < 0 || mirrored >= GlWindow::width || !right[r * GlWindow::width + c]) continue;
            ++covered;
            // One pixel of slack for rasterisation on either side of the mirror.
            const int m = r * GlWindow::width + mirrored;
            if (left[m] || left[m - 1] || left[m + 1]) ++matching;
            if (left[r * GlWindow::width + c]) ++unmirroredMatching;
        }
    }
    ASSERT_GT(covered, 100) << "the model covers a good number of pixels";
    EXPECT_GT(matching, covered * 95 / 100) << "facing left draws the mirror image of facing right";
    // If draw ignored the facing, both pictures would be equal and unmirroredMatching would equal
    // covered, which matching cannot exceed, so this check would fail.
    EXPECT_LT(unmirroredMatching, matching) << "and not the same picture again";
}

TEST_F(PlayerDrawing, WithoutAModelOnlyTheBarrelIsDrawn) {
    // Drops the model that SetUp loaded. Choosing an animation and drawing both have to cope with
    // the empty pointer.
    player.model.reset();
    player.setAnimation(2);
    EXPECT_EQ(player.animationCount(), 0) << "a player without a model has no animations";
    const std::vector<bool> covered = drawnPixels();
    EXPECT_FALSE(covered[row(footY + 0.1f) * GlWindow::width + column(footX)])
        << "no body is drawn without a model";
}

} // namespace
