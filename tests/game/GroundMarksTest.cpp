// Scorch and blood marks on ground that shots dig and raise, read back from the frames the
// running game draws: a mark of ground that is gone never shows inside the ground that took its
// place.
#include "CombatGame.h"

#include "support/GlWindow.h"

namespace {

const float pixelsPerUnitX = 40, pixelsPerUnitY = 30; // 800 x 600 over 20 x 20 units

// Pixels within `radius` world units of (x, y) that differ between two pictures (RGBA rows
// from the bottom up).
int differingAround(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, float x,
                    float y, float radius) {
    int count = 0;
    for (int py = int((y - radius) * pixelsPerUnitY); py < int((y + radius) * pixelsPerUnitY); ++py)
        for (int px = int((x - radius) * pixelsPerUnitX); px < int((x + radius) * pixelsPerUnitX); ++px) {
            const size_t at = (size_t(py) * GlWindow::width + size_t(px)) * 4;
            count += !std::equal(&a[at], &a[at + 3], &b[at]);
        }
    return count;
}

class GroundMarksTest : public CombatTest {
protected:
    // The tests after this one in the process play the classic rules again.
    void TearDown() override {
        if (game) game->world.reset(3, WorldRules());
    }

    // A bomb round with craters on flat ground, both players landed at its edges.
    static void startCraterRound() {
        WorldRules rules;
        rules.craters = true;
        game->world.reset(3, rules);
        game->flattenGround(groundHeight);
        game->world.apply(WorldInput::startRound(BombRound));
        game->frames(30);
    }
};

// A shot dropped into a crater dug before leaves its scorch on the crater's bottom, a unit under
// the map's ground. The next round starts on the map's ground again, and the scorch, which
// marked ground that is gone, is not drawn inside the ground that filled the crater.
TEST_F(GroundMarksTest, AMarkOnACratersBottomIsGoneOnceTheNextRoundFillsTheCrater) {
    const float x = 10, bottom = groundHeight - World::bombCrater;
    startCraterRound();
    const std::vector<unsigned char> unmarked = readScreen();
    game->ground.dig(x, groundHeight, World::bombCrater);
    game->addProjectile(0, x, bottom + 0.3f, 0, -1);
    game->frames(30); // landed, and its explosion has burnt out
    ASSERT_EQ(effects().scorchMarks().size(), 1u) << "the shot scorched the crater's bottom";
    ASSERT_NEAR(effects().scorchMarks()[0].y, bottom, 0.2f);

    game->world.apply(WorldInput::startRound(BombRound));
    game->frames(30);
    EXPECT_FLOAT_EQ(game->ground.heightAt(x), groundHeight) << "the new round fills the crater";
    EXPECT_EQ(differingAround(unmarked, readScreen(), x, bottom, 0.5f), 0)
        << "pixels around the filled crater's old bottom that differ from the unmarked ground";
}

} // namespace
