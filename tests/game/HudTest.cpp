// The heads-up display of the running game, read back from the frames it draws: life bars that
// fill from the bottom with the health, the logo above the open menu, the counters over the panels.
#include "CombatGame.h"

#include "support/GlWindow.h"

#include <cmath>
#include <limits>

namespace {

const int width = GlWindow::width;
const float pixelsPerUnitX = 40, pixelsPerUnitY = 30; // 800 x 600 over 20 x 20 units

struct Box {
    float x0, y0, x1, y1; // world units
};

const Box logoBox = {8.4f, 13, 13.4f, 18};

// The logo's red runs as sin of its clock plus 0.3: these clocks give full red and none.
const double brightClock = M_PI / 2, darkClock = 3 * M_PI / 2;

class HudTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Players and their speech clear of the corner panels.
        blue().setPosition(8, groundHeight);
        red().setPosition(12, groundHeight);
    }

    // The picture of one frame drawn with these health values.
    static std::vector<unsigned char> frameWithHealth(int blueHealth, int redHealth) {
        blue().health = blueHealth;
        red().health = redHealth;
        game->frames(1);
        return readScreen();
    }

    // The picture of one frame whose logo clock reaches `clock` during the frame.
    static std::vector<unsigned char> frameAtLogoClock(double clock) {
        game->scene->hud().setLogoClock(float(clock - CombatGame::frameSeconds));
        game->frames(1);
        return readScreen();
    }

    static const unsigned char* pixel(const std::vector<unsigned char>& screen, int x, int y) {
        return &screen[(size_t(y) * width + size_t(x)) * 4];
    }
    static bool samePixel(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x,
                          int y) {
        return std::equal(pixel(a, x, y), pixel(a, x, y) + 3, pixel(b, x, y));
    }
    // The number of pixels inside the box (world units) that differ between two pictures.
    static int differences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                           Box box) {
        int count = 0;
        for (int y = int(box.y0 * pixelsPerUnitY); y < int(box.y1 * pixelsPerUnitY); ++y)
            for (int x = int(box.x0 * pixelsPerUnitX); x < int(box.x1 * pixelsPerUnitX); ++x)
                count += !samePixel(a, b, x, y);
        return count;
    }
    // The highest and lowest pixel rows of column x (world units) where the two pictures differ,
    // in world units; {-1, -1} when they do not.
    static std::pair<float, float> differingRows(const std::vector<unsigned char>& a,
                                                 const std::vector<unsigned char>& b, float x) {
        const int column = int(x * pixelsPerUnitX);
        int top = -1, bottom = -1;
        for (int y = 0; y < int(5 * pixelsPerUnitY); ++y) {
            if (samePixel(a, b, column, y)) continue;
            if (bottom == -1) bottom = y;
            top = y;
        }
        return {top == -1 ? -1 : (top + 1) / pixelsPerUnitY, bottom == -1 ? -1 : bottom / pixelsPerUnitY};
    }
};

// Arrow-coloured pixels (light yellow) between x0 and x1 (world units) in rows y0 to y1: by
// default all the arrow's, else only above its shaft, where only its head reaches.
int arrowPixels(const std::vector<unsigned char>& screen, float x0, float x1, float y0 = 18.5f,
                float y1 = 19.3f) {
    int count = 0;
    for (int y = int(y0 * pixelsPerUnitY); y < int(y1 * pixelsPerUnitY); ++y)
        for (int x = int(x0 * pixelsPerUnitX); x < int(x1 * pixelsPerUnitX); ++x) {
            const unsigned char* p = &screen[(size_t(y) * width + size_t(x)) * 4];
            count += p[0] > 240 && p[1] > 240 && p[2] > 195 && p[2] < 235;
        }
    return count;
}

// With the wind rule the arrow shows at the top middle, its head where the wind blows, to the
// right and (drawn the other way round) to the left alike; calm, a short bar.
TEST_F(HudTest, TheWindArrowPointsWhereTheWindBlowsEitherWay) {
    game->world.reset(3, WorldRules{5, 10, 2, false, 0});
    game->world.apply(WorldInput::startRound(BombRound));
    game->world.nextWindChange = 1e9;
    glEnable(GL_CULL_FACE); // as the program's window has it from start-up
    std::vector<unsigned char> screens[3];
    const float winds[3] = {3.6f, -3.6f, 0};
    for (int k = 0; k < 3; ++k) {
        game->world.wind = winds[k];
        game->frames(1);
        screens[k] = readScreen();
    }
    const float aboveShaft = 19.07f, headTop = 19.25f;
    EXPECT_GT(arrowPixels(screens[0], 10, 11.6f, aboveShaft, headTop), 10) << "head to the right";
    EXPECT_EQ(arrowPixels(screens[0], 8.4f, 10, aboveShaft, headTop), 0);
    EXPECT_GT(arrowPixels(screens[1], 8.4f, 10, aboveShaft, headTop), 10) << "head to the left";
    EXPECT_EQ(arrowPixels(screens[1], 10, 11.6f, aboveShaft, headTop), 0);
    EXPECT_GT(arrowPixels(screens[1], 8.4f, 11.6f), 400) << "the leftward arrow is drawn whole";
    const int calm = arrowPixels(screens[2], 8.4f, 11.6f);
    EXPECT_GT(calm, 20) << "a short bar when calm";
    EXPECT_LT(calm, 200);
}

struct BarCase {
    int health;
    float top; // world units: the bar's fill from 0.48 up to 0.4 + 1.6 x health / 10
};

TEST_F(HudTest, TheLifeBarFillsFromTheBottomInProportionToHealth) {
    const BarCase cases[] = {{10, 2.0f}, {5, 1.2f}, {1, 0.56f}};
    for (const BarCase& c : cases) {
        const std::vector<unsigned char> empty = frameWithHealth(0, 0);
        const std::vector<unsigned char> filled = frameWithHealth(c.health, c.health);
        for (int k = 0; k < 2; ++k) {
            const float column = 1.2f + 16.8f * float(k); // the middle of the bar
            const auto rows = differingRows(empty, filled, column);
            EXPECT_NEAR(rows.first, c.top, 2 / pixelsPerUnitY)
                << "player " << k << "'s fill ends at " << c.top << " with health " << c.health;
            EXPECT_NEAR(rows.second, 0.48f, 2 / pixelsPerUnitY)
                << "player " << k << "'s fill starts at the bar's bottom with health " << c.health;
        }
    }
}

// A fill whose top would lie below its bottom would show a sliver of the bar upside down
// under it; health 0 and below show the empty bar alone.
TEST_F(HudTest, AHealthOfZeroOrBelowShowsAnEmptyLifeBar) {
    const std::vector<unsigned char> full = frameWithHealth(10, 10);
    const std::vector<unsigned char> empty = frameWithHealth(0, 0);
    EXPECT_EQ(differences(full, empty, {0.4f, 0, 2.1f, 0.47f}), 0)
        << "at health 0 nothing is drawn under blue's bar that a full bar does not show";
    EXPECT_EQ(differences(full, empty, {17.2f, 0, 18.9f, 0.47f}), 0)
        << "at health 0 nothing is drawn under red's bar that a full bar does not show";
    for (int health : {-1, -5}) {
        const std::vector<unsigned char> negative = frameWithHealth(health, health);
        EXPECT_EQ(differences(empty, negative, {0, 0, 4.2f, 4.2f}), 0)
            << "blue's panel at health " << health << " looks as at health 0";
        EXPECT_EQ(differences(empty, negative, {16.8f, 0, 20, 4.2f}), 0)
            << "red's panel at health " << health << " looks as at health 0";
    }
}

// A ceiling above 10 lets a health pass what the bar can show: the fill stops at the full bar
// rather than climbing out of its panel.
TEST_F(HudTest, AHealthAboveTenShowsAFullBarInsideItsPanel) {
    const std::vector<unsigned char> full = frameWithHealth(10, 10);
    for (int health : {11, 20, 100, std::numeric_limits<int>::max()}) {
        const std::vector<unsigned char> above = frameWithHealth(health, health);
        EXPECT_EQ(differences(full, above, {0, 0, 4.2f, 20}), 0)
            << "blue's side of the screen at health " << health << " looks as at health 10";
        EXPECT_EQ(differences(full, above, {16.8f, 0, 20, 20}), 0)
            << "red's side of the screen at health " << health << " looks as at health 10";
    }
}

// The badge of a corner panel shows the special its player's next shot is, and only there.
TEST_F(HudTest, TheBadgeShowsTheLoadedSpecial) {
    const Box blueBadge = {2.2f, 1.25f, 3.0f, 2.05f}, redBadge = {19.0f, 1.25f, 19.8f, 2.05f};
    const std::vector<unsigned char> plain = frameWithHealth(5, 5);
    for (int special : {ClusterBomb, DirtBomb, BouncingRocket}) {
        blue().special = special;
        const std::vector<unsigned char> loaded = frameWithHealth(5, 5);
        EXPECT_GT(differences(plain, loaded, blueBadge), 100) << "blue's badge shows special " << special;
        EXPECT_EQ(differences(plain, loaded, redBadge), 0) << "red holds none";
        EXPECT_EQ(differences(plain, loaded, {0.4f, 0.4f, 2.1f, 2.1f}), 0) << "the life bar stays";
    }
    blue().special = OrdinaryShot;
    EXPECT_EQ(differences(plain, frameWithHealth(5, 5), blueBadge), 0) << "used up: the star again";
}

TEST_F(HudTest, TheAmmoCountersAreDrawnOverThePanels) {
    const std::vector<unsigned char> counted = frameWithHealth(5, 5);
    game->theGui().getAmmoLabel(0)->setText("");
    game->theGui().getAmmoLabel(1)->setText("");
    const std::vector<unsigned char> blank = frameWithHealth(5, 5);
    EXPECT_GT(differences(counted, blank, {2.2f, 0.8f, 3.6f, 1.8f}), 20)
        << "blue's counter shows over its panel";
    EXPECT_GT(differences(counted, blank, {19.0f, 0.8f, 20, 1.8f}), 20)
        << "red's counter shows over its panel";
}

// A network duel after another starts from a fresh world: the counters show its ammunition at
// once, not the last duel's until the first round.
TEST_F(HudTest, ANewDuelShowsItsAmmunitionAtOnce) {
    const int full = blue().ammo;
    game->holdAndRelease(SDLK_SPACE, 5);
    ASSERT_EQ(game->theGui().getAmmoLabel(0)->getText(), "x " + std::to_string(full - 1)) << "blue fired";
    game->stage->startSession(7, {5, 10}); // as a network duel starts its world
    ASSERT_EQ(blue().ammo, full) << "the new duel's world";
    EXPECT_EQ(game->theGui().getAmmoLabel(0)->getText(), "x " + std::to_string(full));
}

TEST_F(HudTest, TheLogoShowsOnlyWithTheMenuAndPulsesOnlyOutsidePlay) {
    const std::vector<unsigned char> playing = frameAtLogoClock(brightClock);
    game->tap(SDLK_ESCAPE);
    ASSERT_TRUE(game->theGui().getMainMenu()->visible);
    const std::vector<unsigned char> bright = frameAtLogoClock(brightClock);
    const std::vector<unsigned char> dark = frameAtLogoClock(darkClock);
    EXPECT_GT(differences(playing, bright, logoBox), 1000) << "the open menu shows the logo";
    EXPECT_EQ(differences(bright, dark, logoBox), 0) << "during a round the logo keeps its colour";

    game->state = RoundOver;
    const std::vector<unsigned char> overBright = frameAtLogoClock(brightClock);
    const std::vector<unsigned char> overDark = frameAtLogoClock(darkClock);
    EXPECT_GT(differences(overBright, overDark, logoBox), 1000) << "outside play the logo pulses";
    game->tap(SDLK_ESCAPE);
}

} // namespace
