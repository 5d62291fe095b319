// A projectile's flight rule, and its sprite read back from a real GL window.
#include "game/world/Projectile.h"

#include "support/GlWindow.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

namespace {

class ProjectileTest : public ::testing::Test {
protected:
    // The shared sprite is loaded by the first projectile, so every test needs the GL window.
    void SetUp() override {
        GlWindow::ensureOpen();
        if (HasFatalFailure()) return;
        GlWindow::useWorldProjection();
    }
};

TEST_F(ProjectileTest, TheVelocityChangesBeforeThePositionMoves) {
    Projectile shot;
    shot.vx = 0.5f;
    shot.acceleration = {0.5f, -1.0f};
    shot.update(1.0f);
    EXPECT_FLOAT_EQ(shot.vx, 1.0f);
    EXPECT_FLOAT_EQ(shot.vy, -1.0f);
    EXPECT_FLOAT_EQ(shot.x, 15.0f) << "x moves 15 times the new velocity";
    EXPECT_FLOAT_EQ(shot.y, -8.0f) << "y moves 8 times the new velocity";
}

TEST_F(ProjectileTest, FullPowerRocketsCoverFifteenUnitsASecondAndSinkSlowly) {
    Projectile shot;
    shot.vx = 1;
    shot.acceleration = {0, -0.1f};
    for (int i = 0; i < 100; ++i)
        shot.update(0.01f);
    EXPECT_NEAR(shot.x, 15, 1e-3);
    EXPECT_NEAR(shot.y, -0.4, 0.01) << "8 x -0.1 units/s^2 for a second: 0.4 units down";
}

// Over a grey picture the sprite adds red light: the centre gets redder, green and blue stay.
TEST_F(ProjectileTest, DrawsAnAdditiveRedCircleAtItsPositionAndLeavesBlendingOn) {
    glClearColor(0.25f, 0.25f, 0.25f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    Projectile shot;
    shot.x = 10, shot.y = 10, shot.vx = 1, shot.vy = 1;
    shot.draw();
    const Pixel centre = GlWindow::readPixel(400, 300);
    const Pixel outside = GlWindow::readPixel(400 + 12, 300); // 0.3 units away
    EXPECT_GT(centre.r, 100) << "the centre is lit red";
    EXPECT_NEAR(centre.g, 64, 2) << "green is kept: the sprite adds, it does not cover";
    EXPECT_NEAR(centre.b, 64, 2);
    EXPECT_NEAR(outside.r, 64, 2) << "nothing beyond the 0.4 x 0.4 square";
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending stays on after drawing";
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 0);
}

} // namespace
