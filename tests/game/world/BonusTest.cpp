// A bonus's rise, fall, landing and hops, and its picture read back from a real GL window.
#include "game/world/Bonus.h"

#include "support/GlWindow.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

namespace {

const float ground = 5.0f;

class BonusTest : public ::testing::Test {
protected:
    // The shared pictures are loaded by the first bonus, so every test needs the GL window.
    void SetUp() override {
        GlWindow::ensureOpen();
        if (HasFatalFailure()) return;
        GlWindow::useWorldProjection();
    }

    // Frames of dt seconds with the landing test after each, as the game runs them; the number
    // of frames until the bonus stands on the ground (-1: not within maxFrames).
    static int framesToLand(Bonus& bonus, float dt, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            bonus.update(dt);
            bonus.landOn(ground);
            if (!bonus.falling) return frame;
        }
        return -1;
    }
};

TEST_F(BonusTest, ANewBonusRisesThenFallsAndLandsAfterOneSecondFromThreeUnitsUp) {
    Bonus bonus(Ammo, 10, ground + 3);
    EXPECT_TRUE(bonus.falling);
    bonus.update(0.1f);
    EXPECT_FLOAT_EQ(bonus.y, ground + 3.2f) << "it first rises: position first, with vy 2";
    EXPECT_FLOAT_EQ(bonus.vy, 1.0f);

    Bonus fine(Health, 10, ground + 3);
    EXPECT_EQ(framesToLand(fine, 0.001f, 2000), 1001) << "lands in the first frame after 1 second";
    EXPECT_FLOAT_EQ(fine.y, ground) << "and stands on the ground";
}

TEST_F(BonusTest, ALandedBonusHopsEverySixSeconds) {
    Bonus bonus(Health, 10, ground + 3);
    ASSERT_GT(framesToLand(bonus, 0.1f, 20), 0);
    bonus.age = 5.95;
    bonus.update(0.1f);
    EXPECT_TRUE(bonus.falling) << "past six seconds it hops";
    EXPECT_EQ(bonus.age, 0.0);
    EXPECT_FLOAT_EQ(bonus.vy, 2.0f);
    float highest = bonus.y;
    for (int i = 0; i < 1000 && bonus.falling; ++i) {
        bonus.update(0.001f);
        bonus.landOn(ground);
        highest = std::max(highest, bonus.y);
    }
    EXPECT_NEAR(highest, ground + 0.2f, 0.01f) << "a hop lifts it 0.2 units";
}

TEST_F(BonusTest, RaisedGroundLiftsALandedBonusAndLoweredGroundLetsItDrop) {
    Bonus bonus(Ammo, 10, ground);
    bonus.falling = false;
    bonus.landOn(ground + 1);
    EXPECT_FLOAT_EQ(bonus.y, ground + 1) << "lifted onto the raised ground";
    bonus.landOn(ground);
    EXPECT_TRUE(bonus.falling) << "ground lowered under it: it drops";
    EXPECT_EQ(bonus.vy, 0.0f) << "from rest";
    EXPECT_NEAR(framesToLand(bonus, 0.01f, 100), 46, 1) << "a unit's fall under gravity 10 takes 0.45 s";
    EXPECT_FLOAT_EQ(bonus.y, ground);
}

// The bonus pictures are opaque in the middle: drawn with blending off, the centre shows the
// picture over a red background, and the square ends 0.2 units from the centre.
TEST_F(BonusTest, DrawsItsPictureOnASquareCentredOnItself) {
    for (int kind : {Health, Ammo}) {
        glClearColor(1, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        const Bonus bonus(kind, 10, 10);
        bonus.draw();
        const Pixel centre = GlWindow::readPixel(400, 300);
        const Pixel beyond = GlWindow::readPixel(400 + 10, 300); // 0.25 units right
        EXPECT_FALSE(centre.r == 255 && centre.g == 0 && centre.b == 0) << "the picture covers the centre";
        EXPECT_EQ(beyond.r, 255) << "nothing is drawn beyond 0.2 units";
        EXPECT_EQ(beyond.g, 0);
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "a bonus is drawn with blending off";
    }
    glClearColor(0, 0, 0, 0);
}

} // namespace
