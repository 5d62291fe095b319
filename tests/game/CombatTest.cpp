// Shots fired with the players' keys, flown frame by frame and ended on the opponent or the
// ground, with their effects, sounds and HUD counters.
#include "CombatGame.h"

#include <cmath>
#include <functional>

namespace {

using Strings = std::vector<std::string>;

// Flight advances once per tick, so the formulas below count in ticks, not in frames.
const double dt = World::tickSeconds;
const char* const fireSound = "data/sound/fire.wav";
const char* const explosionSound = "data/sound/explodesm.wav";
// Despite its file name this sounds on a hit that leaves the target alive, as the hit test below
// shows.
const char* const hitSound = "data/sound/death.wav";

} // namespace

TEST_F(CombatTest, AReleasedShotLeavesAboveTheFeetAlongTheAimWithTheChargedPower) {
    blue().setPosition(5, groundHeight);
    blue().aimAngle = 30;
    // The release comes after the last frame, so the shot is still at its launch point when it is
    // checked.
    game->holdAndRelease(SDLK_SPACE, 6);
    ASSERT_EQ(game->projectiles.size(), 1u) << "the release fires one shot";
    const Projectile& shot = game->projectiles[0];
    const float power = blue().power;
    // Charging starts from a bottom of 0.1, to which six frames of holding are added.
    EXPECT_NEAR(power, 0.1 + 6 * CombatGame::frameSeconds, 1e-4)
        << "power rose by one unit per second of holding";
    EXPECT_EQ(shot.owner, 0);
    EXPECT_FLOAT_EQ(shot.x, 5.0f);
    EXPECT_FLOAT_EQ(shot.y, groundHeight + 0.3f) << "the shot leaves 0.3 above the feet";
    EXPECT_NEAR(shot.vx, power * std::cos(30 * M_PI / 180), 1e-5)
        << "the velocity is the power along the aim";
    EXPECT_NEAR(shot.vy, power * std::sin(30 * M_PI / 180), 1e-5);
    EXPECT_FLOAT_EQ(shot.acceleration.x, 0.0f);
    EXPECT_FLOAT_EQ(shot.acceleration.y, -0.1f) << "rockets sink slowly";
    EXPECT_FLOAT_EQ(blue().cooldown, 0.5f) << "firing starts the cooldown";
    EXPECT_EQ(blue().ammo, 14) << "one shot of ammunition is taken";
    EXPECT_STREQ(game->theGui().getAmmoLabel(0)->getText(), "x 14") << "the HUD counter shows it";
    EXPECT_STREQ(game->theGui().getAmmoLabel(1)->getText(), "x 15");
    // Stops the test on -1, the mark for a shot without a trail, which must not be used as a slot
    // number below.
    ASSERT_NE(shot.trailId, -1) << "the shot has a trail";
    const EmitterSlot& trail = effects().slot(shot.trailId);
    EXPECT_TRUE(trail.used && trail.active && !trail.dying) << "the trail is shown";
    // At launch the trail and the shot differ by 0.3 in height. They meet only once a frame has
    // moved the trail to the shot, which is checked at the end.
    EXPECT_FLOAT_EQ(trail.system->range.center.x, 5.0f) << "the trail starts at the feet";
    EXPECT_FLOAT_EQ(trail.system->range.center.y, groundHeight);
    EXPECT_EQ(soundsStarted(), Strings{fireSound}) << "the fire sound plays";

    game->frames(1);
    EXPECT_FLOAT_EQ(trail.system->range.center.x, shot.x) << "the trail follows the shot";
    EXPECT_FLOAT_EQ(trail.system->range.center.y, shot.y);
}

struct FlightCase {
    const char* mode;
    int menuItem;
    // Sets the launch power, since the longer the key is held the stronger the shot.
    int chargeFrames;
    float aim;
};

// x advances 15 and y 8 times the velocity per second, the velocity changing first each frame:
// after n frames y has moved by 8 dt (n vy0 + a dt n (n + 1) / 2).
TEST_F(CombatTest, AShotFliesByItsFormulasFrameAfterFrame) {
    const FlightCase cases[] = {
        {"rocket at full power along the ground", CombatGame::Rockets, 18, 0},
        {"bomb at 45 degrees", CombatGame::Bombs, 8, 45},
    };
    for (const FlightCase& c : cases) {
        game->choose(c.menuItem);
        // Gives the players time to land after the new round has made them hop in, before blue is
        // placed by hand.
        game->frames(30);
        blue().setPosition(1, groundHeight);
        blue().aimAngle = c.aim;
        game->projectiles.clear();
        game->holdAndRelease(SDLK_SPACE, c.chargeFrames);
        ASSERT_EQ(game->projectiles.size(), 1u) << c.mode;
        const Projectile& shot = game->projectiles[0];
        // Copied before the flight, because the shot is a reference whose position and vertical
        // velocity change with every tick.
        const float x0 = shot.x, y0 = shot.y, vx = shot.vx, vy0 = shot.vy, a = game->projectileGravity;
        const int n = 48;
        game->ticks(n);
        // Must come before the position checks: a shot that had landed would be gone from the list
        // and the reference would no longer stand for it.
        ASSERT_EQ(game->projectiles.size(), 1u) << "still in the air: " << c.mode;
        EXPECT_NEAR(shot.x, x0 + 15 * vx * n * dt, 1e-3) << c.mode;
        // The velocity changes before each move, so the ticks add vy0 + a dt, then vy0 + 2 a dt,
        // and so on. Two ticks give 2 vy0 + 3 a dt, and for 48 ticks the factor of a dt is 48 * 49
        // / 2 = 1176.
        EXPECT_NEAR(shot.y, y0 + 8 * dt * (n * vy0 + a * dt * n * (n + 1) / 2), 1e-3) << c.mode;
    }
    // The bomb case ran last, so its shot is the one in the list. Its acceleration of -0.9 times
    // the vertical factor of 8 gives -7.2.
    EXPECT_NEAR(game->projectiles[0].acceleration.y * 8, -7.2, 1e-5) << "bombs fall at 7.2 units/s^2";
}

TEST_F(CombatTest, AShotBeforeAnyModeKeepsItsLaunchVelocity) {
    // Setting up has chosen rockets and with them a gravity, so it is taken away again here.
    game->projectileGravity = 0; // as at start-up, before a mode was chosen
    blue().setPosition(5, groundHeight);
    game->holdAndRelease(SDLK_SPACE, 4);
    ASSERT_EQ(game->projectiles.size(), 1u);
    const Projectile& shot = game->projectiles[0];
    const float vx = shot.vx, y = shot.y;
    game->frames(5);
    // Compared exactly, because without acceleration nothing may be added to the velocity. The aim
    // is left as the new round set it, and the zero vertical velocity relies on that being level.
    EXPECT_EQ(shot.vx, vx);
    EXPECT_EQ(shot.vy, 0.0f);
    EXPECT_EQ(shot.y, y) << "a level shot without gravity flies level";
}

TEST_F(CombatTest, AHitCostsHealthKnocksBackStartsTheEffectsAndSounds) {
    red().setPosition(10, groundHeight);
    const int health = red().health;
    // The test checks by how much each list grows, so marks already there do not matter.
    const size_t scorches = effects().scorchMarks().size(), blood = effects().bloodMarks().size();
    const size_t explosions = effects().explosions().size();
    const int trail = effects().newTrail(9, groundHeight);
    // The shot is 0.3 to the left of red's feet and 0.2 above them, about 0.36 away and so within
    // the hit distance of 0.5.
    game->addProjectile(0, 9.7f, groundHeight + 0.2f).trailId = trail;
    // Just one tick, so that the knock-back velocity and the timers are read as the hit set them,
    // before they run down.
    game->ticks(1);

    EXPECT_TRUE(game->projectiles.empty()) << "the shot is gone";
    EXPECT_EQ(red().health, health - 1) << "a hit costs one health";
    EXPECT_TRUE(red().inAir) << "the hit knocks red back";
    EXPECT_FLOAT_EQ(red().jumpVelocity.x, 2.0f) << "away from the shot, which came from the left";
    EXPECT_FLOAT_EQ(red().jumpVelocity.y, 8.0f);

    ASSERT_EQ(effects().scorchMarks().size(), scorches + 1) << "a scorch under red";
    // The mark lies at red's x of 10, not at the 9.7 where the shot was.
    EXPECT_FLOAT_EQ(effects().scorchMarks().back().x, 10.0f);
    EXPECT_FLOAT_EQ(effects().scorchMarks().back().y, groundHeight);
    EXPECT_FLOAT_EQ(effects().scorchMarks().back().size, 0.3f);
    ASSERT_EQ(effects().bloodMarks().size(), blood + 1) << "blood under red";
    EXPECT_FLOAT_EQ(effects().bloodMarks().back().x, 10.0f);
    EXPECT_FLOAT_EQ(effects().bloodMarks().back().size, 0.1f);
    EXPECT_EQ(effects().explosions().size(), explosions) << "a hit makes no fireball";
    const EmitterSlot& smoke = effects().slot(effects().playerSmokeSlot(1));
    EXPECT_TRUE(smoke.active) << "red trails smoke";
    EXPECT_FLOAT_EQ(smoke.system->alphaScale, -2.2f) << "at level 3";
    const EmitterSlot& burst = effects().slot(effects().playerBurstSlot(1));
    // Active and dying at once means that the burst is shown while its timer already runs out.
    EXPECT_TRUE(burst.active && burst.dying) << "red bursts";
    EXPECT_FLOAT_EQ(burst.timer, 0.5f);
    EXPECT_FLOAT_EQ(burst.system->range.center.x, 10.0f) << "where red stood";
    EXPECT_TRUE(effects().slot(trail).dying) << "the shot's trail dies away";
    EXPECT_FLOAT_EQ(effects().slot(trail).timer, 3.0f);
    // The parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(soundsStarted(), (Strings{explosionSound, hitSound})) << "the explosion, then the cry";

    game->frames(40);
    ASSERT_FALSE(red().inAir) << "red has landed";
    EXPECT_FALSE(smoke.active) << "landing puts the smoke out";
}

TEST_F(CombatTest, AShotFromTheRightKnocksTheTargetLeft) {
    blue().setPosition(6, groundHeight);
    // The shot has to belong to red, since blue's own could not hit blue.
    game->addProjectile(1, 6.2f, groundHeight);
    game->frames(1);
    EXPECT_FLOAT_EQ(blue().jumpVelocity.x, -2.0f);
}

struct TouchCase {
    const char* what;
    float distance;
    bool hit;
};

TEST_F(CombatTest, AShotHitsOnlyCloserThanHalfAUnitToTheFeet) {
    // The limit itself counts as a miss. The ground height of 2 and the 0.5 are both exact as
    // floats, so the first case lies precisely on the limit.
    const TouchCase cases[] = {
        {"exactly 0.5 away is a miss", 0.5f, false},
        {"0.499 away is a hit", 0.499f, true},
    };
    for (const TouchCase& c : cases) {
        red().setPosition(10, groundHeight);
        red().setHealth(5);
        // A hit throws its target into the air and counts a jump, so both are reset to let every
        // case start from a standing red.
        red().inAir = false;
        red().jumpCount = 0;
        game->projectiles.clear();
        // Placed straight above the feet, so the distance is simply the difference in height.
        game->addProjectile(0, 10, groundHeight + c.distance);
        game->frames(1);
        EXPECT_EQ(red().health, c.hit ? 4 : 5) << c.what;
        EXPECT_EQ(game->projectiles.empty(), c.hit) << c.what;
    }
}

TEST_F(CombatTest, AShotNeverHitsItsShooterAndExplodesOnTheGroundInstead) {
    blue().setPosition(5, groundHeight);
    // Aimed straight down from 0.3 above the feet, the shot passes within 0.5 of them. It would
    // count as a hit if the shooter were not left out.
    blue().aimAngle = -90;
    const int health = blue().health;
    const size_t scorches = effects().scorchMarks().size(), explosions = effects().explosions().size();
    game->holdAndRelease(SDLK_SPACE, 10);
    ASSERT_EQ(game->projectiles.size(), 1u);
    // Kept by value, because the shot is gone by the time its trail is checked.
    const int trail = game->projectiles[0].trailId;
    // Drops the sound of firing, so that only the explosion is left to be heard.
    silence();
    game->frames(3);

    EXPECT_TRUE(game->projectiles.empty()) << "the shot went into the ground";
    EXPECT_EQ(blue().health, health) << "the shooter is not hurt by its own shot";
    EXPECT_FALSE(blue().inAir) << "nor knocked back";
    ASSERT_EQ(effects().scorchMarks().size(), scorches + 1) << "the impact scorches the ground";
    // The cosine of -90 degrees is not quite zero in floating point, so a tiny sideways drift is
    // allowed.
    EXPECT_NEAR(effects().scorchMarks().back().x, 5.0f, 1e-4);
    EXPECT_FLOAT_EQ(effects().scorchMarks().back().y, groundHeight) << "on the ground line";
    // Smaller than the scorch of 0.3 which a hit leaves under a player.
    EXPECT_FLOAT_EQ(effects().scorchMarks().back().size, 0.2f);
    ASSERT_EQ(effects().explosions().size(), explosions + 1) << "and starts a fireball";
    EXPECT_FLOAT_EQ(effects().explosions().back().y, groundHeight);
    EXPECT_TRUE(effects().slot(trail).dying) << "the trail dies away";
    EXPECT_EQ(soundsStarted(), Strings{explosionSound});
}

TEST_F(CombatTest, AShotBelowTheGroundButTouchingTheTargetIsAHit) {
    red().setPosition(10, groundHeight);
    const int health = red().health;
    const size_t explosions = effects().explosions().size();
    // This spot meets both conditions: it is 0.1 under the ground and about 0.32 from red's feet.
    // The result shows which test comes first.
    game->addProjectile(0, 10.3f, groundHeight - 0.1f);
    game->frames(1);
    EXPECT_EQ(red().health, health - 1) << "the hit is tested first";
    EXPECT_EQ(effects().explosions().size(), explosions) << "no ground explosion as well";
}

// Shots that strike are taken out while the list is being worked through. If a removal made the
// loop skip the following shot, one of the neighbours here would survive the frame.
TEST_F(CombatTest, EveryShotOfAFrameIsTestedInFiringOrderAfterOneIsRemoved) {
    red().setPosition(10, groundHeight);
    const int health = red().health;
    const size_t scorches = effects().scorchMarks().size();
    game->addProjectile(0, 10.1f, groundHeight + 0.1f); // hits
    game->addProjectile(0, 9.9f, groundHeight + 0.1f);  // hits as well
    game->addProjectile(0, 4, groundHeight - 1);        // into the ground
    game->addProjectile(0, 4, 10, 0.1f, 0);             // flies on
    game->frames(1);
    EXPECT_EQ(red().health, health - 2) << "two hits in one frame cost two health";
    EXPECT_EQ(red().jumpCount, 2) << "and give two knock-back jumps";
    EXPECT_EQ(effects().scorchMarks().size(), scorches + 3) << "two hit scorches and an impact";
    ASSERT_EQ(game->projectiles.size(), 1u) << "the three shots that struck are gone";
    // The velocity of 0.1 given to the last shot tells it from the others.
    EXPECT_EQ(game->projectiles[0].vx, 0.1f) << "the one left is the shot that flies on";
}

struct UntestedCase {
    const char* when;
    // Runs once a fresh round has settled and before the shots are placed, so no playing frame can
    // test them first.
    std::function<void()> arrange;
};

TEST_F(CombatTest, ShotsFlyOnButCannotStrikeOutsidePlayingFrames) {
    const UntestedCase cases[] = {
        {"while paused", [] { game->tap(SDLK_ESCAPE); }},
        {"after the round is over", [] { game->state = RoundOver; }},
    };
    for (const UntestedCase& c : cases) {
        game->choose(CombatGame::Rockets);
        game->frames(30);
        game->projectiles.clear();
        c.arrange();
        red().setPosition(10, groundHeight);
        const int health = red().health;
        // About 0.41 from red's feet, so a playing frame would count it as a hit. The shot after
        // it is a whole unit under the ground and would explode. Both must survive.
        Projectile& through = game->addProjectile(0, 9.6f, groundHeight + 0.1f, 0.01f, 0);
        Projectile& under = game->addProjectile(0, 4, groundHeight - 1, 0.1f, 0);
        game->frames(2);
        EXPECT_EQ(red().health, health) << "no hit " << c.when;
        EXPECT_EQ(game->projectiles.size(), 2u) << "no impact " << c.when;
        EXPECT_GT(through.x, 9.6f) << "the shot flies on " << c.when;
        EXPECT_GT(under.x, 4.0f) << "the shot under the ground flies on " << c.when;
        // Only the pause has to be undone by hand, since choosing a mode at the top of the loop
        // starts a new round anyway.
        if (game->paused) game->tap(SDLK_ESCAPE);
    }
    // Choosing a mode leaves flying shots on the field, so the two from the last case are still
    // there. Red is moved under the first one and the second is in the ground, so a single playing
    // frame removes both.
    game->choose(CombatGame::Rockets);
    red().setPosition(game->projectiles[0].x, groundHeight);
    game->frames(1);
    EXPECT_TRUE(game->projectiles.empty()) << "the next round's frames test them again";
}

TEST_F(CombatTest, AShotReleasedAfterTheRoundEndsStillLeavesButCannotHit) {
    // A round ends when health is below zero, not at zero, and the frame that follows notices it.
    blue().setHealth(-1);
    game->frames(1);
    ASSERT_EQ(game->state, RoundOver);
    red().setPosition(red().x, groundHeight);
    red().aimAngle = 180;
    // A player may fire only once the cooldown is below zero.
    red().cooldown = -1;
    game->press(SDLK_p);
    game->release(SDLK_p);
    EXPECT_EQ(game->projectiles.size(), 1u) << "the release still fires";
}

// Blue walks up to red and fires level rockets until red's health is below zero. The round
// passes 25 s of play, so a bonus would drop at a random point: none does, or blue could pick up
// ammunition or red health on the way and spoil the count.
TEST_F(CombatTest, BlueShootsRedUntilTheRoundIsWon) {
    // With the last spawn set 1000 seconds ahead, the interval cannot run out before 1025 seconds
    // of play.
    game->lastSpawnTime = game->playTime + 1000;
    const int startHealth = red().health;
    int shots = 0;
    // The cap on shots ends the test with a failure instead of an endless loop if blue keeps
    // missing.
    while (game->state == Playing && shots < 20) {
        // Each hit throws red into the air and each shot starts blue's cooldown, so both have to
        // be over before the next shot can be aimed like the last.
        while (red().inAir || blue().inAir || blue().cooldown >= 0)
            game->frames(1);
        // The knock-back drives red away to the right, so blue closes the gap again, one frame of
        // walking at a time.
        while (red().x - blue().x > 3.5f) {
            game->press(SDLK_d);
            game->frames(1);
            game->release(SDLK_d);
        }
        // Without this pause the next charge would start from the power left over, and the shots
        // would fly differently.
        game->frames(4); // the power falls back to its bottom
        game->holdAndRelease(SDLK_SPACE, 6);
        ++shots;
        // Waits for the shot to end, but for no more than 30 frames, so that one which misses
        // cannot hold up the loop.
        for (int i = 0; i < 30 && !game->projectiles.empty(); ++i)
            game->frames(1);
    }
    // The last hit has to take health from 0 to -1, so a start of 5 would need six shots.
    EXPECT_EQ(shots, startHealth + 1) << "every shot hit";
    EXPECT_LT(red().health, 0);
    EXPECT_EQ(game->state, RoundOver);
    EXPECT_STREQ(game->theGui().getDebugLabel()->getText(), "BRAVO!! super zapradun!!!");
    EXPECT_STREQ(game->announcer->speech(0), "eyooooo!!! zapradum!");
    EXPECT_STREQ(game->announcer->speech(1), "aarrrgggghh!");
    EXPECT_EQ(blue().ammo, Player::maxAmmo - shots);
}

TEST_F(CombatTest, WithEveryEffectsSlotInUseAShotFliesAndLandsWithoutATrail) {
    std::vector<int> taken;
    // Takes trails until the manager answers -1, which means that no slot is free.
    for (int slot = effects().newTrail(0, 0); slot != -1; slot = effects().newTrail(0, 0))
        taken.push_back(slot);
    blue().setPosition(5, groundHeight);
    blue().aimAngle = -30;
    game->holdAndRelease(SDLK_SPACE, 4);
    ASSERT_EQ(game->projectiles.size(), 1u) << "the shot leaves all the same";
    EXPECT_EQ(game->projectiles[0].trailId, -1) << "without a trail";
    game->frames(10);
    EXPECT_TRUE(game->projectiles.empty()) << "and lands as any other";
    // The slots belong to effects shared by the whole program, so the test gives back the ones it
    // took.
    for (int slot : taken)
        effects().endTrail(slot);
    // An ended trail dies for 3 seconds, so one frame of 3.1 seconds outlasts them all.
    game->frames(1, 3.1); // the trails die away and free their slots
}
