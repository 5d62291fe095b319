// Bonuses in the running game: spawned every 25 seconds of play with alternating kinds, landed on
// the ground every frame, and picked up in playing frames.
#include "CombatGame.h"

#include "game/Settings.h"
#include "game/world/Terrain.h"

namespace {

using Strings = std::vector<std::string>;

// Spelled as in SoundSystem::samplePaths, because soundsStarted() reports samples by those paths
// and the test compares the strings.
const char* const pickupSound = "data/sound/clipfall.wav";

// Spawns, watched frame by frame: play time of each and its kind.
struct Spawn {
    // Taken from the game's lastSpawnTime, so it is as fine as a tick even when the watching
    // frames are much longer.
    double time;
    int kind;
};

class CombatBonusTest : public CombatTest {
protected:
    // Frames of `seconds` each until play time has advanced by `span`, noting every spawn.
    static std::vector<Spawn> playWatchingSpawns(double span, double seconds) {
        std::vector<Spawn> spawns;
        const double end = game->playTime + span;
        // The small margin keeps rounding in the summed play time from adding one more frame.
        while (game->playTime < end - 1e-9) {
            const double last = game->lastSpawnTime;
            game->frames(1, seconds);
            // A changed lastSpawnTime is the sign of a spawn, so at most one is noted per frame.
            // Frames must therefore stay shorter than the 25 seconds between bonuses.
            if (game->lastSpawnTime != last) spawns.push_back({game->lastSpawnTime, game->lastKind});
        }
        return spawns;
    }
    // Blue far left, red far right, both standing, so that no bonus is picked up by chance.
    static void keepPlayersApart() {
        blue().setPosition(0.05f, groundHeight);
        red().setPosition(19.99f, groundHeight);
    }
};

TEST_F(CombatBonusTest, ABonusAppearsEveryTwentyFiveSecondsOfPlayWithAlternatingKinds) {
    // Setting up has already used up some play time, so the interval is restarted here and the
    // expected times count from this moment.
    game->lastSpawnTime = game->playTime;
    const double start = game->playTime;
    keepPlayersApart();
    // Bonuses are due after 25, 50 and 75 seconds. The fourth would come at 100, well outside the
    // 80 watched.
    const std::vector<Spawn> spawns = playWatchingSpawns(80, 0.5);
    ASSERT_EQ(spawns.size(), 3u) << "three bonuses in 80 seconds";
    // Each time is measured from the start and not from the previous spawn. Delays that added up
    // to more than a tick by the third bonus would fail, though each gap alone might pass.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(spawns[size_t(i)].time - start, 25.0 * (i + 1), World::tickSeconds * 1.01)
            << "bonus " << i + 1 << " on time, in the first tick at or after it";
    // Only neighbours are compared, so either kind may come first.
    EXPECT_NE(spawns[0].kind, spawns[1].kind) << "the kinds alternate";
    EXPECT_NE(spawns[1].kind, spawns[2].kind) << "the kinds alternate";
}

TEST_F(CombatBonusTest, PausedTimeDoesNotCountTowardsTheNextBonus) {
    game->lastSpawnTime = game->playTime;
    game->tap(SDLK_ESCAPE);
    // Thirty seconds is longer than the interval, so a clock that counted paused time would have
    // spawned a bonus by now.
    game->frames(30, 1.0);
    game->tap(SDLK_ESCAPE);
    EXPECT_TRUE(game->bonuses.empty()) << "30 seconds behind the menu bring no bonus";
}

TEST_F(CombatBonusTest, TheBonusKeyWaitsForTheIntervalLikeTheClock) {
    // Moving the last spawn into the past stands in for playing 24.9 seconds.
    game->lastSpawnTime = game->playTime - 24.9;
    game->tap(SDLK_q);
    EXPECT_TRUE(game->bonuses.empty()) << "'q' before 25 seconds does nothing";

    // Exactly 25 seconds must already be enough.
    game->lastSpawnTime = game->playTime - 25;
    game->tap(SDLK_ESCAPE); // any state: also behind the menu
    game->tap(SDLK_q);
    game->tap(SDLK_ESCAPE);
    // An assertion that stops the test, because the element is read right below.
    ASSERT_EQ(game->bonuses.size(), 1u) << "'q' after 25 seconds spawns one";
    const Bonus& bonus = game->bonuses[0];
    EXPECT_GE(bonus.x, 0.0f);
    EXPECT_LE(bonus.x, 19.98f + 1e-4f);
    EXPECT_FLOAT_EQ(bonus.y, groundHeight + 3) << "3 units above the ground";
    EXPECT_TRUE(bonus.falling);
    // A bonus asked for by key restarts the interval just as a timed one does.
    EXPECT_EQ(game->lastSpawnTime, game->playTime);
}

TEST_F(CombatBonusTest, BonusesFallOntoTheGroundAndFollowItInEveryState) {
    keepPlayersApart();
    Bonus& bonus = game->addBonus(Health, 10, groundHeight + 3);
    game->tap(SDLK_ESCAPE); // also while paused
    game->frames(25);
    EXPECT_FALSE(bonus.falling) << "landed after a second and a bit";
    EXPECT_FLOAT_EQ(bonus.y, groundHeight);

    game->ground.setHeight(10, groundHeight + 1);
    // One frame is enough here, since rising ground carries the bonus along at once. The way down
    // below is a fall of two units and needs time.
    game->frames(1);
    EXPECT_FLOAT_EQ(bonus.y, groundHeight + 1) << "lifted onto ground raised under it";

    game->ground.setHeight(10, groundHeight - 1);
    game->frames(20);
    EXPECT_FALSE(bonus.falling) << "dropped back onto ground lowered under it";
    EXPECT_FLOAT_EQ(bonus.y, groundHeight - 1);
    game->tap(SDLK_ESCAPE);
}

TEST_F(CombatBonusTest, ABonusSpawnedAtTheRightEdgeLandsOnTheGroundThere) {
    red().setPosition(15, groundHeight); // clear of the bonus
    // The ground slopes between columns 19 and 20, so the landing height at 19.98 is asked of
    // heightAt instead of being written as a number.
    game->ground.setHeight(19, 3);
    game->ground.setHeight(20, 4);
    Bonus& bonus = game->addBonus(Ammo, 19.98f, game->ground.heightAt(19.98f) + 3);
    game->frames(30);
    ASSERT_EQ(game->bonuses.size(), 1u);
    EXPECT_FLOAT_EQ(bonus.y, game->ground.heightAt(19.98f));
}

struct PickupCase {
    const char* what;
    float distance; // from blue's feet, upwards
    bool taken;
};

TEST_F(CombatBonusTest, APlayerTakesABonusCloserThanFourTenthsToItsFeet) {
    const PickupCase cases[] = {
        {"exactly 0.4 away stays", 0.4f, false},
        {"0.39 away is taken", 0.39f, true},
    };
    for (const PickupCase& c : cases) {
        // The case at 0.4 leaves its bonus behind, which would spoil the emptiness check of the
        // next one.
        game->bonuses.clear();
        blue().setPosition(5, groundHeight);
        blue().setHealth(3);
        Bonus& bonus = game->addBonus(Health, 5, groundHeight + c.distance);
        bonus.falling = false; // hovering, so that the distance holds for the tick
        // A single tick, so that the distance set above is the one tested.
        game->ticks(1);
        EXPECT_EQ(game->bonuses.empty(), c.taken) << c.what;
        // Health is the second witness: a bonus that is taken must also give its one point, and
        // one that stays must give nothing.
        EXPECT_EQ(blue().health, c.taken ? 4 : 3) << c.what;
    }
}

TEST_F(CombatBonusTest, BlueIsAskedFirstWhenBothTouchABonus) {
    blue().setPosition(8, groundHeight);
    red().setPosition(8.1f, groundHeight);
    // The bonus lies 0.05 from each player, well within the reach of 0.4, so only the order of
    // asking decides.
    game->addBonus(Ammo, 8.05f, groundHeight).falling = false;
    // Both start below the limit of 15, so whoever took the bonus would show it in the count.
    blue().setAmmo(10);
    red().setAmmo(10);
    game->frames(1);
    EXPECT_TRUE(game->bonuses.empty());
    EXPECT_EQ(blue().ammo, 11) << "blue takes it";
    EXPECT_EQ(red().ammo, 10) << "red is not asked about a bonus already taken";
    EXPECT_STREQ(game->theGui().getAmmoLabel(0)->getText(), "x 11") << "the counters show the gift";
}

struct LimitCase {
    const char* what;
    int kind;
    // The value before is given to both ammunition and health, while the value after is checked
    // only for the bonus's own kind.
    int before, after;
};

TEST_F(CombatBonusTest, ABonusIsTakenWithItsSoundEvenWhenTheLimitRefusesIt) {
    // Read from the settings, so the cases follow whatever ceiling is configured.
    const int ceiling = Settings::instance().max_health;
    const LimitCase cases[] = {
        {"an ammo bonus with 14 shots", Ammo, 14, 15},
        {"an ammo bonus with a full 15 shots", Ammo, 15, 15},
        {"a health bonus below the ceiling", Health, ceiling - 1, ceiling},
        {"a health bonus at the ceiling", Health, ceiling, ceiling},
    };
    for (const LimitCase& c : cases) {
        blue().setPosition(5, groundHeight);
        blue().setAmmo(c.before);
        blue().setHealth(c.before);
        game->addBonus(c.kind, 5, groundHeight).falling = false;
        // Forgets the sounds of the previous case, so exactly one pickup sound is expected each
        // time.
        silence();
        game->frames(1);
        EXPECT_TRUE(game->bonuses.empty()) << "taken: " << c.what;
        EXPECT_EQ(c.kind == Ammo ? blue().ammo : blue().health, c.after) << c.what;
        EXPECT_EQ(soundsStarted(), Strings{pickupSound}) << c.what;
    }
}

TEST_F(CombatBonusTest, NobodyTakesABonusOutsidePlayingFrames) {
    // Blue stands right on the bonus, so any playing frame would take it.
    blue().setPosition(5, groundHeight);
    game->addBonus(Health, 5, groundHeight).falling = false;
    game->tap(SDLK_ESCAPE);
    game->frames(1);
    EXPECT_EQ(game->bonuses.size(), 1u) << "not while paused";
    game->tap(SDLK_ESCAPE);
    // Must be set before the next frame runs: with the menu closed and the round still on, that
    // frame would pick the bonus up.
    game->state = RoundOver;
    game->frames(1);
    EXPECT_EQ(game->bonuses.size(), 1u) << "not after the round";
    game->choose(CombatGame::Rockets);
    EXPECT_TRUE(game->bonuses.empty()) << "a new round clears the field";
}

} // namespace
