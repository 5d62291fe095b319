// The rules of play held in a World without a window: fixed ticks whatever the frame rate,
// determinism to the last bit, inputs from outside checked, maps read from their text; and the
// rules beyond the classic game, each off by default: wind on shots and falling bonuses, craters
// dug into a fine ground line, sudden death.
#include "game/world/World.h"
#include "game/TickPacer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Both the height given to flatMap and the y given to setPosition, so that players moved by hand
// stand exactly on the surface.
const float flat = 2.0f;

// Writes one h.i line for each of the map's samples, so no height is left to a default.
std::string flatMap(float height) {
    std::string text = "name = flat\n";
    for (int i = 0; i < Ground::sampleCount; ++i)
        text += "h." + std::to_string(i) + " = " + std::to_string(height) + "\n";
    return text;
}

// A bomb round on flat ground with both players landed.
void startFlatRound(World& world, RoundMode mode = BombRound) {
    // A failed ASSERT here returns from this helper only; the calling test runs on with a world
    // that was not set up.
    ASSERT_TRUE(world.loadMap(flatMap(flat)));
    world.apply(WorldInput::startRound(mode));
    // 240 ticks are two seconds of the round. They count towards the round's clock, which matters
    // to tests that wait for a wind change or for sudden death. The events of hopping in are
    // dropped afterwards so that callers see only their own.
    for (int i = 0; i < 240; ++i)
        world.tick();
    world.clearEvents();
    ASSERT_FALSE(world.players[0].inAir || world.players[1].inAir) << "both have hopped in and landed";
}

// One row of the launch table. The angle is turned into a direction and the power is set as the
// charge before firing.
struct Launch {
    const char* name;
    RoundMode mode;
    float angle, power; // blue's aim (degrees) and charge
};

// Directions above and below the horizontal and charges from weak to full, for both kinds of
// round. Each launch must strike within 20 seconds, or its landing keeps tick 0 and the test stops
// there.
const Launch launches[] = {
    {"a flat rocket at full power", RocketRound, 0, 1.0f},
    {"a rising rocket", RocketRound, 20, 0.8f},
    {"a steep bomb", BombRound, 70, 0.9f},
    {"a bomb at 45 degrees", BombRound, 45, 0.78f},
    {"a weak bomb that falls short", BombRound, 30, 0.3f},
    {"a long lob", BombRound, 55, 1.0f},
    {"a rocket into the ground", RocketRound, -15, 0.6f},
    {"a bomb over red", BombRound, 35, 1.0f},
};

// Where a launch ended: the hit or the ground impact, and on which tick.
struct Landing {
    // Tick 0 stands for a shot that never struck: a real strike in the world comes after the 240
    // ticks of startFlatRound. flyFinely has no ticks and leaves 0 here even when its shot lands.
    bool hit = false;
    float x = 0, y = 0;
    uint64_t tick = 0;
};

// Blue fires the launch at red, standing at 12, and the world runs in frames of 1/fps seconds
// through the game's own pacing until the shot has struck.
Landing flyAtFrameRate(const Launch& launch, double fps) {
    // The seed and both positions are the same on each call, so the frame rate is the only thing
    // that can make two flights of one launch differ.
    World world(5);
    startFlatRound(world, launch.mode);
    world.players[0].setPosition(3, flat);
    world.players[1].setPosition(12, flat);
    world.players[0].power = launch.power;
    const float radians = launch.angle * float(M_PI / 180);
    world.fire(world.players[0], std::cos(radians), std::sin(radians));
    world.clearEvents();
    TickPacer pacer(World::tickSeconds);
    Landing landing;
    for (int frame = 0; frame < int(20 * fps); ++frame) {
        // Asks the pacer once per frame, then runs the whole ticks that are due: at 15 FPS that is
        // 8 a frame, at 144 FPS none or one.
        for (int k = pacer.ticksFor(1.0 / fps); k > 0; --k) {
            world.tick();
            for (int e = 0; e < world.eventCount(); ++e) {
                const WorldEvent& event = world.events()[e];
                if (event.kind != WorldEvent::PlayerHit && event.kind != WorldEvent::ShotLanded) continue;
                // Returns in the middle of the frame, so the tick noted is that of the strike and
                // not of the frame's end, which would depend on the frame rate.
                landing = {event.kind == WorldEvent::PlayerHit, event.x, event.y, world.ticks()};
                return landing;
            }
            world.clearEvents();
        }
    }
    return landing;
}

// The same launch flown by the same formulas in steps of 1/8000 s, against red's feet and the
// flat ground: what an infinitely fast machine would see.
Landing flyFinely(const Launch& launch) {
    // Flies a bare Projectile without a World. The start and the acceleration have to match what
    // fire gives a shot in this mode, or the comparison with the ticked flight means nothing.
    Ground ground;
    for (int i = 0; i < Ground::sampleCount; ++i)
        ground.setHeight(i, flat);
    Projectile shot;
    const float radians = launch.angle * float(M_PI / 180);
    shot.x = 3, shot.y = flat + Player::muzzleHeight;
    shot.vx = launch.power * std::cos(radians), shot.vy = launch.power * std::sin(radians);
    shot.acceleration = {0, launch.mode == RocketRound ? World::rocketGravity : World::bombGravity};
    for (int step = 0; step < 20 * 8000; ++step) {
        shot.update(1.0f / 8000);
        // The hit is tested before the ground. It reports red's position instead of the shot's, so
        // x can be compared between the two flights only for a miss.
        if (Player::touches(12, flat, shot.x, shot.y, shot.radius)) return {true, 12, flat, 0};
        if (shot.y < ground.heightAt(shot.x)) return {false, shot.x, ground.heightAt(shot.x), 0};
    }
    return {};
}

// Compares with exact equality, because the same ticks run in the same order however they are
// shared out among frames. 7.3 FPS gives about 16.4 ticks a frame, so a fraction has to be carried
// from one frame to the next.
TEST(WorldTicks, TheSameLaunchLandsAlikeAtEveryFrameRateAndNearTheFinestFlight) {
    for (const Launch& launch : launches) {
        const Landing reference = flyAtFrameRate(launch, 60);
        ASSERT_NE(reference.tick, 0u) << launch.name << " ends";
        for (double fps : {15.0, 30.0, 144.0, 7.3}) {
            const Landing landing = flyAtFrameRate(launch, fps);
            EXPECT_EQ(landing.hit, reference.hit) << launch.name << " at " << fps << " FPS";
            EXPECT_EQ(landing.x, reference.x) << launch.name << " lands at the same x at " << fps << " FPS";
            EXPECT_EQ(landing.tick, reference.tick)
                << launch.name << " on the same tick at " << fps << " FPS";
        }
        // One tick moves a shot at most 0.125 units across: the landing is within that of the
        // finest flight.
        const Landing finest = flyFinely(launch);
        EXPECT_EQ(reference.hit, finest.hit) << launch.name << " hits or misses as the finest flight";
        if (!finest.hit) {
            // A full power rocket covers 15 units a second, which is 15 / 120 = 0.125 a tick; 0.13
            // leaves a little for rounding. A hit is left out, since flyFinely then returns red's
            // place.
            EXPECT_NEAR(reference.x, finest.x, 0.13) << launch.name << " lands near the finest flight";
        }
    }
}

// The checks build on each other, since the pacer carries time between calls: the first 1/144 s is
// 0.83 of a tick and runs nothing, the second makes it 1.67, so one tick runs and 0.67 stays.
// Reordering the calls changes the numbers expected.
TEST(WorldTicks, TheFramePacerRunsWholeTicksCarriesTheRestAndCapsALongFrame) {
    TickPacer pacer(World::tickSeconds);
    EXPECT_EQ(pacer.ticksFor(0.05), 6) << "a twentieth of a second is six ticks";
    EXPECT_EQ(pacer.ticksFor(1.0 / 144), 0) << "a short frame runs no tick";
    EXPECT_NEAR(pacer.between(), 120.0 / 144, 1e-6) << "and is drawn that far towards the next";
    EXPECT_EQ(pacer.ticksFor(1.0 / 144), 1) << "the carried time makes up the next tick";
    EXPECT_EQ(pacer.ticksFor(12.8), int(TickPacer::maxFrameSeconds * 120))
        << "a 12.8 s stall runs a quarter second";
    EXPECT_EQ(pacer.ticksFor(-1), 0) << "a clock going backwards runs nothing";
    int total = 0;
    for (int frame = 0; frame < 144; ++frame)
        total += pacer.ticksFor(1.0 / 144);
    // 144 frames of 0.83 ticks make 120; the fraction carried in and the one left over can shift
    // the count by one.
    EXPECT_NEAR(total, 120, 1) << "a second of frames is 120 ticks";
}

// Both players walk, aim, jump and fire at random ticks; bonuses fall; the winner hops.
std::vector<std::pair<uint64_t, WorldInput>> busyInputs(uint32_t seed) {
    // The C++ standard fixes what mt19937 yields for a seed, so the same seed gives the same keys
    // on any machine. Gaps run from 0 to 39 ticks, so several inputs can share a tick, and the
    // list comes out in tick order, which hashesOf relies on. A key may be released without having
    // been pressed.
    std::mt19937 random(seed);
    std::vector<std::pair<uint64_t, WorldInput>> inputs;
    uint64_t tick = 0;
    for (int n = 0; n < 600; ++n) {
        tick += random() % 40;
        const int player = int(random() % 2);
        const PlayerKey key = PlayerKey(random() % playerKeyCount);
        inputs.push_back(
            {tick, random() % 2 ? WorldInput::keyDown(player, key) : WorldInput::keyUp(player, key)});
    }
    return inputs;
}

// Plays the inputs from a new world; the state hash after every tick.
std::vector<uint64_t> hashesOf(uint64_t seed, const std::vector<std::pair<uint64_t, WorldInput>>& inputs) {
    // Each input is applied just before the tick whose number it carries. Gaps average 19.5 ticks,
    // so 600 inputs take about 11,700, and 14,000 ticks normally leave time for what follows the
    // last one.
    World world(seed);
    world.loadMap(flatMap(flat));
    world.apply(WorldInput::startRound(BombRound));
    world.lastSpawnTime = -20; // a bonus soon
    std::vector<uint64_t> hashes;
    size_t next = 0;
    for (uint64_t tick = 0; tick < 14000; ++tick) {
        // Compares for equality, so an input whose tick had already passed would block all those
        // behind it; the list must be sorted by tick.
        for (; next < inputs.size() && inputs[next].first == world.ticks(); ++next)
            world.apply(inputs[next].second);
        world.tick();
        world.clearEvents();
        hashes.push_back(world.stateHash());
    }
    return hashes;
}

// Hashes are kept for every tick so that a failure names the first one where the two runs part;
// after that the rest would probably differ too. The last two checks guard against a hash that
// ignores the seed or the keys.
TEST(WorldDeterminism, TheSameSeedAndInputsGiveTheSameStateAtEveryTick) {
    const auto inputs = busyInputs(3);
    const std::vector<uint64_t> first = hashesOf(42, inputs), second = hashesOf(42, inputs);
    ASSERT_EQ(first.size(), second.size());
    for (size_t t = 0; t < first.size(); ++t)
        ASSERT_EQ(first[t], second[t]) << "tick " << t + 1;
    EXPECT_NE(hashesOf(43, inputs).back(), first.back()) << "another seed drops the bonuses elsewhere";
    EXPECT_NE(hashesOf(42, busyInputs(4)).back(), first.back()) << "other keys play another round";
}

TEST(WorldInputs, InputsOutOfRangeAreRefusedAndIgnored) {
    // The fields after the kind are the player, or the sample for EditHeight, then the key and a
    // value. Most rows are just past an end: player 2 of 0..1, key playerKeyCount, sample 21 of
    // 0..20. A height edit of 0 is refused as well, while the valid -1 below shows that negative
    // steps are allowed.
    const WorldInput bad[] = {
        {WorldInput::KeyDown, 2, AimUp, 0},
        {WorldInput::KeyUp, 0, playerKeyCount, 0},
        {WorldInput::StartRound, 0, 0, 2},
        {WorldInput::StartRound, 0, 0, -1},
        {WorldInput::SetPaused, 0, 0, 2},
        {WorldInput::EditHeight, 21, 0, 1},
        {WorldInput::EditHeight, 3, 0, 0},
        {WorldInput::kindCount, 0, 0, 0},
        {200, 0, 0, 0},
    };
    World world(1);
    // Taken before any input is applied; comparing the whole state's hash afterwards catches a
    // change in any field it covers.
    const uint64_t before = world.stateHash();
    for (const WorldInput& input : bad) {
        EXPECT_FALSE(input.isValid()) << "kind " << int(input.kind);
        world.apply(input);
    }
    EXPECT_EQ(world.stateHash(), before) << "nothing changed";
    EXPECT_TRUE(WorldInput::editHeight(20, -1).isValid());
    EXPECT_TRUE(WorldInput::keyDown(1, Fire).isValid());
}

TEST(WorldInputs, KeysPressedWhileTheMenuIsOpenDoNotReachThePlayers) {
    World world(1);
    startFlatRound(world);
    world.apply(WorldInput::setPaused(true));
    // The two AimUp presses would count as a double tap and make red jump, and no key is released,
    // so one that got through would still be held after the menu closes.
    for (PlayerKey key : {AimUp, AimUp, WalkLeft, Fire})
        world.apply(WorldInput::keyDown(1, key));
    world.apply(WorldInput::setPaused(false));
    // One tick gives an input that was wrongly kept the chance to act before the checks.
    world.tick();
    EXPECT_FALSE(world.players[1].inAir) << "no double tap from the menu's arrows";
    EXPECT_FALSE(world.moveLeft[1] || world.fireHeld[1] || world.aimUp[1]);
}

TEST(WorldMaps, AMapIsReadFromItsTextAndPlayersStandOnTheNewGround) {
    World world(1);
    startFlatRound(world);
    // Samples that are not named stay at 0 before addy lifts the whole line: sample 4 is at 1 and
    // sample 5 at 4 + 1 = 5, so halfway between them the height is 3.
    ASSERT_TRUE(world.loadMap("# hills\naddy = 1\nh.5 = 4\n"));
    EXPECT_FLOAT_EQ(world.ground.heightAt(5), 5) << "h.5 plus addy";
    EXPECT_FLOAT_EQ(world.ground.heightAt(4.5f), 3) << "straight between samples";
    EXPECT_FLOAT_EQ(world.players[0].y, world.ground.heightAt(world.players[0].x));
    // A single malformed line refuses the whole map, and the ground loaded before stays in place.
    EXPECT_FALSE(world.loadMap("h.3\n")) << "a key without a value makes the map malformed";
    EXPECT_FLOAT_EQ(world.ground.heightAt(5), 5) << "and changes nothing";
    EXPECT_TRUE(world.loadMap("")) << "an empty map is flat ground at 0";
    EXPECT_FLOAT_EQ(world.ground.heightAt(5), 0);
}

} // namespace

// ---- wind, craters, sudden death ----

namespace {

// The number of ticks is rounded down. Events are not cleared, so a caller can still read
// afterwards what happened during the run.
void runSeconds(World& world, double seconds) {
    for (int i = 0; i < int(seconds / World::tickSeconds); ++i)
        world.tick();
}

// Fires player i's shot at `angle` degrees above the horizontal towards the other side at
// `power`, and ticks until it strikes; the event that ended it.
WorldEvent flyShot(World& world, int i, float angle, float power) {
    // Red stands on the right, so its horizontal part is negated: 45 degrees gives (0.71, 0.71)
    // for blue and (-0.71, 0.71) for red. The charge must be set before fire, which launches with
    // it.
    Player& p = world.players[i];
    p.power = power;
    const float radians = angle * float(M_PI / 180);
    world.fire(p, i == 0 ? std::cos(radians) : -std::cos(radians), std::sin(radians));
    world.clearEvents();
    // Gives the shot 2400 ticks, or 20 seconds. On a strike it returns before clearing, so the
    // events of that last tick are still in the world. After a timeout the failure is recorded and
    // a default event comes back, whose kind the caller should check.
    for (int tick = 0; tick < 20 * 120; ++tick) {
        world.tick();
        for (int e = 0; e < world.eventCount(); ++e) {
            const WorldEvent& event = world.events()[e];
            if (event.kind == WorldEvent::ShotLanded || event.kind == WorldEvent::PlayerHit) return event;
        }
        world.clearEvents();
    }
    ADD_FAILURE() << "the shot never came down";
    return {};
}

} // namespace

// ---- wind ----

TEST(WorldWind, StaysWithinItsRangeAndChangesOnlyEveryTenSecondsForManySeeds) {
    for (int windRule : {1, 2}) {
        const float limit = World::windLimit(windRule);
        bool seenLeft = false, seenRight = false;
        int changes = 0;
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            // The rules are filled in by position: the third field picks the wind, the fourth
            // turns craters on and the fifth is the time until sudden death in seconds, 0 for
            // none. A field inserted among them would shift these values without an error where
            // the types convert.
            World world(seed, WorldRules{5, 10, windRule, false, 0});
            startFlatRound(world);
            float last = world.wind;
            for (int tick = 0; tick < 120 * 120; ++tick) {
                world.tick();
                ASSERT_LE(std::fabs(world.wind), limit) << "wind " << windRule << " seed " << seed;
                if (world.wind != last) {
                    ++changes;
                    // std::remainder measures the distance to the nearest multiple on either side:
                    // with a period of 10, 30.004 gives 0.004 and 29.996 gives -0.004, where fmod
                    // would give 9.996. A change may therefore fall up to one tick before or after
                    // its time.
                    const double intoRound = world.playTime - world.roundStartTime;
                    ASSERT_NEAR(std::remainder(intoRound, World::windChangeSeconds), 0, World::tickSeconds)
                        << "a change at " << intoRound << " s into the round (seed " << seed << ")";
                }
                last = world.wind;
                seenLeft |= world.wind<0, seenRight |= world.wind> 0;
            }
        }
        // The watch runs from 2 to 122 seconds into the round and so meets the changes at 10, 20
        // and on to 120, twelve for each of 20 seeds. Of these 240 chances more than 120 must
        // alter the wind; a draw may repeat the old value.
        EXPECT_GT(changes, 20 * 12 / 2) << "most of the twelve chances in two minutes change the wind";
        EXPECT_TRUE(seenLeft && seenRight) << "wind " << windRule << " blows either way";
    }
}

TEST(WorldWind, StrongIsHalfABombsFallLightAQuarterRocketsFeelAQuarter) {
    // Gravity is kept in the units of a shot's velocity. Multiplying by the vertical scale turns
    // it into world units per second squared, the unit of the wind.
    const float bombFall = -World::bombGravity * Projectile::verticalScale;
    EXPECT_FLOAT_EQ(World::windLimit(0), 0);
    EXPECT_FLOAT_EQ(World::windLimit(1), bombFall / 4);
    EXPECT_FLOAT_EQ(World::windLimit(2), bombFall / 2);
    // windOnShot answers in the shot's own units, so the horizontal scale brings the result back
    // to world units: a wind of 3 moves a bomb with the full 3 and a rocket with 0.75.
    EXPECT_FLOAT_EQ(World::windOnShot(3, World::bombGravity) * Projectile::horizontalScale, 3);
    EXPECT_FLOAT_EQ(World::windOnShot(3, World::rocketGravity) * Projectile::horizontalScale, 0.75f);
}

// One world takes the default rules and the other spells them out. If wind that is off still drew
// a random number, later draws would shift and the hashes would part; 30 seconds is long enough
// for a bonus to drop.
TEST(WorldWind, OffDrawsNothingAndLeavesTheWorldAsTheClassicGame) {
    World classic(9), still(9, WorldRules{5, 10, 0, false, 0});
    startFlatRound(classic);
    startFlatRound(still);
    runSeconds(classic, 30), runSeconds(still, 30);
    EXPECT_EQ(still.wind, 0);
    EXPECT_EQ(classic.stateHash(), still.stateHash());
}

// One row of the table: the shot to fire and the wind forced on it. A negative wind blows to the
// left.
struct WindCase {
    const char* name;
    RoundMode mode;
    int shooter; // 0 blue (shoots right), 1 red (shoots left)
    float wind;  // forced, world units per second squared
    float angle, power;
};

// A shot's landing moves with the wind, by more for a bomb than for a rocket, mirrored for the
// other side.
TEST(WorldWind, MovesAShotsLandingDownwind) {
    const WindCase cases[] = {
        {"blue's bomb, wind to the right", BombRound, 0, 3.6f, 45, 0.6f},
        {"blue's bomb, wind to the left", BombRound, 0, -3.6f, 45, 0.6f},
        {"red's bomb, wind to the right", BombRound, 1, 3.6f, 45, 0.6f},
        {"red's bomb, wind to the left", BombRound, 1, -3.6f, 45, 0.6f},
        {"blue's rocket, wind to the right", RocketRound, 0, 3.6f, 10, 0.3f},
        {"red's rocket, wind to the left", RocketRound, 1, -3.6f, 10, 0.3f},
    };
    // Flies each shot twice from the same seed, calm and then windy, and looks only at how far the
    // landing moved. The players stand at 2 and 18, out of the way, so that both flights end on
    // the ground.
    for (const WindCase& c : cases) {
        float landed[2] = {};
        for (int windy = 0; windy < 2; ++windy) {
            World world(3, WorldRules{5, 10, 2, false, 0});
            startFlatRound(world, c.mode);
            world.players[0].setPosition(2, flat);
            world.players[1].setPosition(18, flat);
            world.wind = windy ? c.wind : 0;
            // The world picks its own wind at set times; putting the next change far into the
            // future keeps the forced value for the whole flight.
            world.nextWindChange = 1e9; // no change during the flight
            const WorldEvent end = flyShot(world, c.shooter, c.angle, c.power);
            EXPECT_EQ(end.kind, WorldEvent::ShotLanded) << c.name;
            landed[windy] = end.x;
        }
        const float moved = landed[1] - landed[0];
        // The product is positive only when the shift and the wind have the same sign, so one
        // check serves both directions: a shift of -1 under a wind of -3.6 gives 3.6.
        EXPECT_GT(moved * c.wind, 0) << c.name << ": from " << landed[0] << " to " << landed[1];
        // A rocket feels a quarter of the wind and these are fired low and weakly, so little time
        // is left to drift and a much smaller shift is enough.
        const float least = c.mode == BombRound ? 0.5f : 0.02f;
        EXPECT_GT(std::fabs(moved), least) << c.name;
    }
}

TEST(WorldWind, CarriesAFallingBonusButNotALandedOne) {
    World world(4, WorldRules{5, 10, 2, false, 0});
    startFlatRound(world);
    world.wind = 3.6f;
    world.nextWindChange = 1e9;
    // Starts 3 units above the ground, so the first half second is spent falling.
    world.bonuses.emplace_back(Ammo, 10.0f, flat + 3);
    runSeconds(world, 0.5);
    EXPECT_GT(world.bonuses[0].x, 10.2f) << "drifted right while falling";
    runSeconds(world, 2);
    // Must hold before the position is noted; a bonus still in the air would go on drifting and
    // fail the last check for the wrong reason.
    ASSERT_FALSE(world.bonuses[0].falling);
    const float landedAt = world.bonuses[0].x;
    runSeconds(world, 1);
    EXPECT_EQ(world.bonuses[0].x, landedAt) << "a landed bonus stays";
}

// ---- craters ----

TEST(GroundCraters, AreRoundArcsAtTheCentreAndTheEdgesStoppedByTheFloor) {
    struct Case {
        const char* name;
        float x, y, radius, groundHeight;
    };
    // The edge rows cut a circle that is half outside the world, and the last row one that would
    // reach below the floor.
    const Case cases[] = {
        {"a bomb's crater at the centre", 10, 3, 1.0f, 3},
        {"a rocket's crater", 7.3f, 3, 0.6f, 3},
        {"at the left edge", 0, 3, 1.0f, 3},
        {"at the right edge", 20, 3, 1.0f, 3},
        {"on low ground, stopped by the floor", 10, 1, 1.0f, 1},
    };
    for (const Case& c : cases) {
        Ground ground;
        for (int i = 0; i < Ground::sampleCount; ++i)
            ground.setHeight(i, c.groundHeight);
        // Without this the dig below would leave the line untouched.
        ground.refine();
        ground.dig(c.x, c.y, c.radius);
        for (int k = 0; k < ground.pointCount(); ++k) {
            const float dx = ground.pointX(k) - c.x;
            // The lower arc of the circle about the impact: with radius 1 at height 3, a point 0.6
            // to the side is at 3 - 0.8 = 2.2. Points beyond the radius keep their height, and the
            // later min makes sure that digging never lifts the ground.
            float expected = c.groundHeight;
            if (std::fabs(dx) <= c.radius)
                expected = std::max(c.y - std::sqrt(c.radius * c.radius - dx * dx), Ground::floorHeight);
            ASSERT_NEAR(ground.pointY(k), std::min(expected, c.groundHeight), 1e-4f)
                << c.name << " at x " << ground.pointX(k);
            ASSERT_GE(ground.pointY(k), Ground::floorHeight) << c.name;
        }
        EXPECT_NEAR(ground.heightAt(std::min(std::max(c.x, 0.0f), 20.0f)),
                    std::max(c.y - c.radius, Ground::floorHeight), 1e-3f)
            << c.name << ": the bottom";
        // cutDepth is asked by the index of a fine point, not by x, and tells how far the ground
        // there lies below the map's.
        EXPECT_NEAR(ground.cutDepth(int(c.x * Ground::finePerUnit)),
                    c.groundHeight - std::max(c.y - c.radius, Ground::floorHeight), 1e-3f)
            << c.name;
    }
}

TEST(GroundCraters, RaisingLiftsTheLineToAnArcAndAMapLineIsNeverDug) {
    Ground ground;
    for (int i = 0; i < Ground::sampleCount; ++i)
        ground.setHeight(i, 2);
    ground.dig(10, 2, 1);
    EXPECT_EQ(ground.heightAt(10), 2) << "a line that was not made fine keeps the map's ground";
    ground.refine();
    ground.raise(10, 2, 1);
    // raise uses the upper arc of the circle: 2 + 1 at its centre, and 2 + sqrt(1 - 0.36) = 2.8 at
    // 0.6 to the side. x = 12 is beyond the radius and stays at 2.
    EXPECT_NEAR(ground.heightAt(10), 3, 1e-4f);
    EXPECT_NEAR(ground.heightAt(10.6f), 2.8f, 1e-3f);
    EXPECT_EQ(ground.heightAt(12), 2);
    EXPECT_EQ(ground.cutDepth(200), 0) << "raised ground is not cut";
}

TEST(WorldCraters, ShotsDigTheirCratersAndANewRoundStartsOnTheMapsGround) {
    for (RoundMode mode : {BombRound, RocketRound}) {
        World world(5, WorldRules{5, 10, 0, true, 0});
        startFlatRound(world, mode);
        world.players[0].setPosition(2, flat);
        world.players[1].setPosition(18, flat);
        // The rocket is aimed slightly down so that it meets the ground well before red.
        const WorldEvent end = flyShot(world, 0, mode == BombRound ? 45 : -5, 0.6f);
        ASSERT_EQ(end.kind, WorldEvent::ShotLanded);
        const float radius = mode == BombRound ? World::bombCrater : World::rocketCrater;
        // The crater is centred on the point of impact that the event reports, so exactly there
        // the ground is one full radius lower.
        EXPECT_NEAR(world.ground.heightAt(end.x), flat - radius, 0.01f) << "the crater's bottom";
        EXPECT_EQ(world.ground.heightAt(end.x + radius + 0.1f), flat) << "beside the crater";
        // Starting a round puts back the map's ground, so craters never carry over into the next
        // one.
        world.apply(WorldInput::startRound(mode));
        EXPECT_EQ(world.ground.heightAt(end.x), flat) << "the next round starts on the map's ground";
    }
}

TEST(WorldCraters, APlayerOnGroundDugAwayFallsAndLandsOnWhatIsLeft) {
    World world(6, WorldRules{5, 10, 0, true, 0});
    startFlatRound(world);
    Player& red = world.players[1];
    red.setPosition(12, flat);
    world.players[0].setPosition(2, flat);
    // A bomb straight down beside red's feet, from high above, out of reach of a hit.
    Projectile shot;
    shot.owner = 0;
    // The shot is placed by hand, so its previous position has to be set too; left at its default,
    // the first step would seem to start somewhere else.
    shot.x = shot.previousX = 12.6f;
    shot.y = shot.previousY = flat + 0.1f;
    // Moves about 8 / 120 = 0.067 units a tick, so it passes the 0.1 units down to the ground on
    // its second tick.
    shot.vy = -1;
    shot.acceleration = {0, World::bombGravity};
    world.projectiles.push_back(shot);
    bool landed = false;
    for (int tick = 0; tick < 240 && !landed; ++tick) {
        world.tick();
        for (int e = 0; e < world.eventCount(); ++e)
            landed |= world.events()[e].kind == WorldEvent::PlayerLanded && world.events()[e].player == 1;
        world.clearEvents();
    }
    EXPECT_TRUE(landed) << "red fell and landed";
    // Red stands 0.6 from the impact: with a crater of radius 1 the ground there drops by sqrt(1 -
    // 0.36) = 0.8, so more than half a unit is expected.
    EXPECT_LT(red.y, flat - 0.5f) << "in the crater";
    EXPECT_NEAR(red.y, world.ground.heightAt(red.x), 1e-4f) << "standing on what is left";
    EXPECT_FALSE(red.inAir);
}

TEST(WorldCraters, OffTheGroundIsNeverDug) {
    // The default rules have craters off. Apart from the height, the line must not even have been
    // made fine, as that alone would change the ground's representation.
    World world(5);
    startFlatRound(world);
    world.players[0].setPosition(2, flat);
    const WorldEvent end = flyShot(world, 0, 45, 0.6f);
    ASSERT_EQ(end.kind, WorldEvent::ShotLanded);
    EXPECT_EQ(world.ground.heightAt(end.x), flat);
    EXPECT_FALSE(world.ground.isFine());
}

// ---- sudden death ----

TEST(WorldSuddenDeath, BeginsAfterItsSecondsWithDoubleHitsNoBonusesAndShotsBack) {
    World world(8, WorldRules{5, 10, 0, false, 30});
    startFlatRound(world); // two seconds of the round have run
    bool announced = false;
    // With the two seconds from startFlatRound this ends at 29.9 s of the round, just short of the
    // limit; the 0.2 s below carries it past 30.
    for (int tick = 0; tick < int(27.9 * 120); ++tick) {
        world.tick();
        for (int e = 0; e < world.eventCount(); ++e)
            announced |= world.events()[e].kind == WorldEvent::SuddenDeath;
        world.clearEvents();
    }
    EXPECT_FALSE(announced) << "not before 30 s of the round";
    EXPECT_FALSE(world.inSuddenDeath());
    runSeconds(world, 0.2);
    EXPECT_TRUE(world.inSuddenDeath());
    // runSeconds leaves its events in the world, so the announcement is still there to be found.
    for (int e = 0; e < world.eventCount(); ++e)
        announced |= world.events()[e].kind == WorldEvent::SuddenDeath;
    EXPECT_TRUE(announced);
    world.clearEvents();

    // A hit costs two.
    world.players[0].setPosition(11, flat);
    // Red is one unit from blue's feet, so a level shot at low power strikes before it can sink to
    // the ground.
    world.players[1].setPosition(12, flat);
    const int health = world.players[1].health;
    const WorldEvent hit = flyShot(world, 0, 0, 0.3f);
    ASSERT_EQ(hit.kind, WorldEvent::PlayerHit);
    EXPECT_EQ(world.players[1].health, health - 2);

    // No bonus drops, not even by the key.
    world.bonuses.clear(); // the one dropped at 25 s, before sudden death
    // Makes the timer's drop long overdue, and the input then asks for one as well, so both ways
    // to a bonus are shown to be closed.
    world.lastSpawnTime = -100;
    world.apply(WorldInput::spawnBonus());
    runSeconds(world, 30);
    EXPECT_TRUE(world.bonuses.empty());

    // An empty player gets a shot back every 5 seconds; one with shots gets none.
    world.players[0].setAmmo(0);
    world.players[1].setAmmo(3);
    runSeconds(world, 5.1);
    EXPECT_EQ(world.players[0].ammo, 1);
    EXPECT_EQ(world.players[1].ammo, 3);
    // Emptied again, blue has to get exactly one more shot: the refill repeats, but does not pile
    // up.
    world.players[0].setAmmo(0);
    runSeconds(world, 5);
    EXPECT_EQ(world.players[0].ammo, 1);
}

TEST(WorldSuddenDeath, ANewRoundStartsItsClockAgain) {
    World world(8, WorldRules{5, 10, 0, false, 10});
    startFlatRound(world);
    // The two seconds of startFlatRound come on top, so the round is at 12 s, well past its limit
    // of 10.
    runSeconds(world, 10);
    ASSERT_TRUE(world.inSuddenDeath());
    world.apply(WorldInput::startRound(BombRound));
    EXPECT_FALSE(world.inSuddenDeath());
    // Read after the new round has begun, so that the difference below comes from this hit alone.
    const int health = world.players[1].health;
    runSeconds(world, 2);
    world.players[0].setPosition(11, flat), world.players[1].setPosition(12, flat);
    flyShot(world, 0, 0, 0.3f);
    EXPECT_EQ(world.players[1].health, health - 1) << "hits cost one again";
}

// ---- specials ----

namespace {

// Sets the fields by name and leaves the others at their defaults, so a test changes only the
// rules it is about.
WorldRules withSpecials(bool craters = false) {
    WorldRules rules;
    rules.craters = craters;
    rules.specials = true;
    return rules;
}

const float rampFoot = 3;

// The map's text for a ramp rising by `slope` per unit from height rampFoot at x = 0.
std::string rampMap(float slope) {
    // A slope of 0.5 climbs from 3 at the left edge to 3 + 0.5 * 20 = 13 at the right.
    std::string text = "name = ramp\n";
    for (int i = 0; i < Ground::sampleCount; ++i)
        text += "h." + std::to_string(i) + " = " + std::to_string(rampFoot + slope * float(i)) + "\n";
    return text;
}

// Ticks for `seconds`, gathering the events of `kind`.
std::vector<WorldEvent> eventsOver(World& world, WorldEvent::Kind kind, double seconds) {
    // Clears before each tick rather than after, so an event is gathered once and events older
    // than the call are not counted. Those of the last tick stay in the world.
    std::vector<WorldEvent> seen;
    for (int tick = 0; tick < int(seconds * 120); ++tick) {
        world.clearEvents();
        world.tick();
        for (int e = 0; e < world.eventCount(); ++e)
            if (world.events()[e].kind == kind) seen.push_back(world.events()[e]);
    }
    return seen;
}

// Ticks until an event of `kind` is reported (true), at most `seconds` of ticks; `seen` is it.
bool tickUntil(World& world, WorldEvent::Kind kind, WorldEvent& seen, double seconds = 10) {
    // Stops on the very tick of the event, so the caller sees the world just as it was left by it.
    // If the time runs out, `seen` keeps its old value.
    for (int tick = 0; tick < int(seconds * 120); ++tick) {
        world.clearEvents();
        world.tick();
        for (int e = 0; e < world.eventCount(); ++e)
            if (world.events()[e].kind == kind) {
                seen = world.events()[e];
                return true;
            }
    }
    return false;
}

// A bouncing rocket of blue's placed just above the ground at x, flying at `angle` degrees on the
// screen at `speed` world units per second.
Projectile rocketAbove(const World& world, float x, float angle, float speed) {
    // update multiplies velocities by 15 across and 8 up, so the screen velocity is divided by
    // those scales: speed 10 at -30 degrees is (8.66, -5) on the screen and (0.577, -0.625) in the
    // shot. Without this the angles would be distorted.
    Projectile shot;
    shot.owner = 0;
    shot.kind = BouncingRocket;
    shot.x = shot.previousX = x;
    // Slightly above the surface, so that the first touch happens in flight and not at the start.
    shot.y = shot.previousY = world.ground.heightAt(x) + 0.01f;
    const float radians = angle * float(M_PI / 180);
    shot.vx = speed * std::cos(radians) / Projectile::horizontalScale;
    shot.vy = speed * std::sin(radians) / Projectile::verticalScale;
    shot.acceleration = {0, 0}; // a straight line, so the angles are exact
    return shot;
}

// Undoes the scaling of rocketAbove and answers in -180..180 degrees, positive upwards: (0.577,
// -0.625) becomes (8.66, -5) and so -30.
float screenAngle(const Projectile& shot) {
    return float(std::atan2(shot.vy * Projectile::verticalScale, shot.vx * Projectile::horizontalScale) *
                 180 / M_PI);
}

// Measured after scaling, in world units per second; the length of the raw velocity would change
// with the direction.
float screenSpeed(const Projectile& shot) {
    return std::hypot(shot.vx * Projectile::horizontalScale, shot.vy * Projectile::verticalScale);
}

} // namespace

TEST(WorldSpecials, ACrateLoadsTheNextShotOnlyANewerCrateReplacesItAndTheShotAfterIsOrdinary) {
    World world(3, withSpecials());
    startFlatRound(world, RocketRound);
    Player& blue = world.players[0];
    blue.setPosition(4, flat);
    world.players[1].setPosition(16, flat);
    // Placed at blue's feet so that it is taken at once; the last argument is the special inside.
    world.bonuses.emplace_back(SpecialCrate, 4.0f, flat, ClusterBomb);
    runSeconds(world, 0.1);
    EXPECT_EQ(blue.special, ClusterBomb) << "taken";
    world.bonuses.emplace_back(SpecialCrate, 4.0f, flat, DirtBomb);
    runSeconds(world, 0.1);
    EXPECT_EQ(blue.special, DirtBomb) << "a newer crate replaces the special held";

    const int ammo = blue.ammo;
    world.fire(blue, 1, 0);
    ASSERT_EQ(world.projectiles.size(), 1u);
    EXPECT_EQ(world.projectiles[0].kind, DirtBomb);
    // The round is a rocket round, so bomb gravity shows that the kind of shot decides how it
    // flies, not the mode.
    EXPECT_EQ(world.projectiles[0].acceleration.y, World::bombGravity) << "a dirt bomb flies as a bomb";
    EXPECT_EQ(blue.special, OrdinaryShot) << "used up";
    EXPECT_EQ(blue.ammo, ammo - 1) << "and the usual ammunition with it";
    runSeconds(world, 0.6);
    world.fire(blue, 1, 0);
    // back() is the shot just fired; the dirt bomb may still be in flight in front of it.
    EXPECT_EQ(world.projectiles.back().kind, OrdinaryShot) << "the shot after is ordinary again";
    EXPECT_EQ(world.projectiles.back().acceleration.y, World::rocketGravity);
    world.players[1].special = BouncingRocket;
    world.apply(WorldInput::startRound(BombRound));
    EXPECT_EQ(world.players[1].special, OrdinaryShot) << "a new round starts without specials";
}

TEST(WorldSpecials, CratesTakeTurnsWithHealthAndAmmunitionAndHoldEverySpecial) {
    int held[shotKindCount] = {};
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        World world(seed, withSpecials());
        startFlatRound(world);
        int last = -1;
        for (int drop = 0; drop < 6; ++drop) {
            // Makes a drop due, and calling trySpawnBonus directly gets six bonuses without
            // ticking through the waits between them.
            world.lastSpawnTime = -100;
            world.trySpawnBonus();
            const Bonus& bonus = world.bonuses.back();
            if (last >= 0) {
                // The three kinds follow each other in a fixed circle. Only the step from one drop
                // to the next is checked, so any kind may come first.
                EXPECT_EQ(bonus.kind, (last + 1) % 3) << "seed " << seed << ", drop " << drop;
            }
            EXPECT_EQ(bonus.kind == SpecialCrate, isSpecial(bonus.special)) << "only a crate holds a special";
            // Bonuses that are not crates are counted under OrdinaryShot, which the final loop
            // leaves out. Six drops hold two full circles and so two crates, 24 over the 12 seeds.
            ++held[bonus.special];
            last = bonus.kind;
        }
    }
    for (int special = firstSpecial; special < firstSpecial + specialCount; ++special)
        EXPECT_GT(held[special], 2) << "crates hold special " << special;
}

TEST(WorldSpecials, OffTheWorldPlaysAndHashesAsTheClassicGame) {
    // The last field turns specials off explicitly. Equal hashes over 80 seconds show that the
    // rule takes no random draws and adds nothing to the hashed state while it is off.
    World classic(9), plain(9, WorldRules{5, 10, 0, false, 0, false});
    startFlatRound(classic);
    startFlatRound(plain);
    runSeconds(classic, 80), runSeconds(plain, 80);
    EXPECT_EQ(classic.stateHash(), plain.stateHash());
    for (const Bonus& bonus : plain.bonuses)
        EXPECT_NE(bonus.kind, SpecialCrate);
    World special(9, withSpecials());
    startFlatRound(special);
    runSeconds(special, 80);
    EXPECT_NE(special.stateHash(), plain.stateHash()) << "with the rule on, its state is hashed";
}

// A cluster bomb bursts where it starts to fall, into five bomblets 45 degrees apart on the screen
// at bombletSpeed around its own velocity; they land spread out in order, each hit costs 1 and,
// with craters, each digs a small crater.
TEST(WorldSpecials, AClusterBombBurstsAtTheTopOfItsArcIntoFiveEvenlySpreadBomblets) {
    World world(5, withSpecials(true));
    startFlatRound(world, RocketRound);
    Player &blue = world.players[0], &red = world.players[1];
    blue.setPosition(2, flat);
    red.setPosition(18, flat);
    blue.special = ClusterBomb;
    blue.power = 0.7f;
    world.fire(blue, std::cos(float(M_PI / 3)), std::sin(float(M_PI / 3)));
    float highest = 0;
    Projectile cluster;
    WorldEvent burst;
    for (int tick = 0; tick < 600 && burst.kind != WorldEvent::ShotBurst; ++tick) {
        // Copied before each tick, so once the burst has replaced it, `cluster` still holds the
        // shot as it was one tick earlier.
        cluster = world.projectiles[0];
        highest = std::max(highest, cluster.y);
        // Runs a single tick, which must either report the burst or leave the one shot flying; a
        // landing or a hit fails here.
        ASSERT_TRUE(tickUntil(world, WorldEvent::ShotBurst, burst, World::tickSeconds) ||
                    world.projectiles.size() == 1);
    }
    ASSERT_EQ(burst.kind, WorldEvent::ShotBurst);
    ASSERT_EQ(world.projectiles.size(), size_t(ShotRules::bombletCount)) << "the cluster became five";
    EXPECT_NEAR(burst.y, highest, 0.02f) << "at the top of its arc";
    EXPECT_GT(cluster.vy, 0) << "it rose until the tick it burst";
    EXPECT_EQ(cluster.acceleration.y, World::bombGravity) << "a cluster flies as a bomb in a rocket round";
    for (int k = 0; k < ShotRules::bombletCount; ++k) {
        const Projectile& b = world.projectiles[size_t(k)];
        EXPECT_EQ(b.kind, Bomblet);
        // The burst event names the first bomblet's serial and the others count on from it, which
        // lets the landings below be matched to their directions.
        EXPECT_EQ(b.serial, burst.shot + uint32_t(k)) << "numbered on from the first";
        EXPECT_FLOAT_EQ(b.x, burst.x);
        EXPECT_FLOAT_EQ(b.y, burst.y);
        // Takes the cluster's own velocity out again. Bomblet 0 flies off at 0 degrees, so its
        // velocity is the cluster's plus bombletSpeed to the right; subtracting that difference
        // leaves each bomblet's own part, at 0, 45, 90, 135 and 180 degrees.
        Projectile apart = b;
        apart.vx -= world.projectiles[0].vx - ShotRules::bombletSpeed / Projectile::horizontalScale;
        apart.vy -= world.projectiles[0].vy;
        EXPECT_NEAR(screenAngle(apart), 45.0f * float(k), 0.01f) << "bomblet " << k;
        EXPECT_NEAR(screenSpeed(apart), ShotRules::bombletSpeed, 1e-4f) << "bomblet " << k;
    }
    const int health = red.health;
    const std::vector<WorldEvent> landings = eventsOver(world, WorldEvent::ShotLanded, 5);
    ASSERT_EQ(landings.size(), size_t(ShotRules::bombletCount));
    float landedAt[ShotRules::bombletCount] = {};
    for (const WorldEvent& end : landings) {
        EXPECT_EQ(end.special, Bomblet);
        // Stored by serial, because the bomblets do not come down in the order they were numbered.
        landedAt[end.shot - burst.shot] = end.x;
        EXPECT_LT(world.ground.heightAt(end.x), flat - ShotRules::bombletCrater * 0.99f) << "a crater";
        EXPECT_GT(world.ground.heightAt(end.x), flat - World::bombCrater) << "smaller than a bomb's";
    }
    // The one thrown back lands nearest; the rising ones fly longest.
    const float* nearest = std::min_element(landedAt, landedAt + ShotRules::bombletCount);
    const float* farthest = std::max_element(landedAt, landedAt + ShotRules::bombletCount);
    // The last bomblet was thrown straight back at 180 degrees. This has to be checked before the
    // sort below, which loses track of which landing belongs to which bomblet.
    EXPECT_EQ(nearest - landedAt, ShotRules::bombletCount - 1);
    EXPECT_GT(*farthest - *nearest, 3) << "spread over the ground";
    std::sort(landedAt, landedAt + ShotRules::bombletCount);
    for (int k = 1; k < ShotRules::bombletCount; ++k)
        EXPECT_GT(landedAt[k] - landedAt[k - 1], 0.3f) << "each lands apart";
    EXPECT_EQ(red.health, health) << "red stood far away";

    // Bursting at red's feet, all five bomblets strike at once: each costs one.
    world.players[1].setPosition(10, flat);
    Projectile over;
    over.owner = 0, over.kind = ClusterBomb, over.x = over.previousX = 10.05f;
    // Already sinking, so it is past the top of its arc and bursts at once, 0.3 units above red's
    // feet.
    over.y = over.previousY = flat + 0.3f, over.vy = -0.01f, over.acceleration = {0, World::bombGravity};
    world.projectiles.assign(1, over);
    const std::vector<WorldEvent> hits = eventsOver(world, WorldEvent::PlayerHit, 2);
    ASSERT_EQ(hits.size(), size_t(ShotRules::bombletCount));
    for (const WorldEvent& hit : hits)
        EXPECT_EQ(hit.special, Bomblet);
    EXPECT_EQ(red.health, health - ShotRules::bombletCount) << "each strike costs 1 health";
}

// A dirt bomb costs no health: where it lands it raises a round heap, making the ground fine for
// it when craters are off; a player standing there ends on top, and the next round starts on the
// map's ground.
TEST(WorldSpecials, ADirtBombRaisesARoundHeapThatLiftsAPlayerAndCostsNoHealth) {
    for (bool craters : {false, true}) {
        World world(5, withSpecials(craters));
        startFlatRound(world);
        Player &blue = world.players[0], &red = world.players[1];
        blue.setPosition(2, flat);
        red.setPosition(16, flat);
        const int health = red.health;
        Projectile dirt;
        // Falls right through where red stands. Any other shot would be expected to hit there, but
        // this one must go on and report a landing.
        dirt.owner = 0, dirt.kind = DirtBomb, dirt.x = dirt.previousX = 16.0f;
        dirt.y = dirt.previousY = flat + 0.45f, dirt.vy = -0.2f, dirt.acceleration = {0, World::bombGravity};
        world.projectiles.push_back(dirt);
        WorldEvent end;
        ASSERT_TRUE(tickUntil(world, WorldEvent::ShotLanded, end, 2));
        EXPECT_EQ(end.special, DirtBomb);
        EXPECT_NEAR(end.x, 16.0f, 0.01f) << "through red's feet to the ground";
        EXPECT_TRUE(world.ground.isFine());
        for (int k = 0; k < world.ground.pointCount(); ++k) {
            const float dx = world.ground.pointX(k) - end.x, r = ShotRules::heapRadius;
            // The upper arc of a circle about the landing point, with untouched flat ground beyond
            // its radius. The same shape is expected with craters on and off.
            const float expected = std::fabs(dx) <= r ? flat + std::sqrt(r * r - dx * dx) : flat;
            ASSERT_NEAR(world.ground.pointY(k), expected, 1e-4f)
                << "craters " << craters << " at x " << world.ground.pointX(k);
        }
        runSeconds(world, 0.1);
        EXPECT_EQ(red.health, health) << "no health lost";
        EXPECT_FALSE(red.inAir);
        EXPECT_NEAR(red.y, world.ground.heightAt(red.x), 1e-5f) << "red stands on top";
        // Red is up to 0.01 from the heap's centre, where the arc is only a hair below its full
        // height.
        EXPECT_GT(red.y, flat + 0.99f * ShotRules::heapRadius);
        world.apply(WorldInput::startRound(BombRound));
        EXPECT_EQ(world.ground.heightAt(16), flat) << "the next round starts on the map's ground";
        // With craters off the new round returns to the map's coarse line; with them on it is made
        // fine again, ready for digging.
        EXPECT_EQ(world.ground.isFine(), craters);
    }
}

// A bouncing rocket's first touch of the ground mirrors its direction about the slope there and
// halves its speed; the second touch explodes it, and a player explodes it at once.
TEST(WorldSpecials, ABouncingRocketBouncesOnceOffTheSlopeAndExplodesOnTheSecondTouch) {
    struct Case {
        const char* name;
        float slope;         // of the ground, rise per unit
        float angle;         // the rocket's direction, degrees on the screen
        float expectedAngle; // after the bounce
    };
    const float rampAngle = float(std::atan(0.5) * 180 / M_PI);
    // The mirrored direction is twice the slope's angle minus the incoming one. A slope of 0.5 is
    // 26.57 degrees, so -90 becomes 53.13 + 90 = 143.13 and -20 becomes 73.13; on flat ground only
    // the sign turns.
    const Case cases[] = {
        {"on flat ground, coming down at 30 degrees", 0, -30, 30},
        {"on flat ground, leftwards", 0, -150, 150},
        {"straight down a ramp", 0.5f, -90, 2 * rampAngle + 90},
        {"down onto a ramp, from the left", 0.5f, -20, 2 * rampAngle + 20},
    };
    for (const Case& c : cases) {
        World world(5, withSpecials(true));
        ASSERT_TRUE(world.loadMap(rampMap(c.slope)));
        world.apply(WorldInput::startRound(RocketRound));
        runSeconds(world, 2);
        // Both players go to the far ends, so that the rocket meets the ground and not one of
        // them.
        world.players[0].setPosition(0.5f, world.ground.heightAt(0.5f));
        world.players[1].setPosition(19.5f, world.ground.heightAt(19.5f));
        world.projectiles.assign(1, rocketAbove(world, 8.0f, c.angle, 10));
        WorldEvent bounce;
        ASSERT_TRUE(tickUntil(world, WorldEvent::ShotBounced, bounce, 1)) << c.name;
        ASSERT_EQ(world.projectiles.size(), 1u) << c.name << ": it flies on";
        const Projectile& shot = world.projectiles[0];
        EXPECT_NEAR(screenAngle(shot), c.expectedAngle, 0.01f) << c.name;
        EXPECT_NEAR(screenSpeed(shot), 5, 1e-3f) << c.name << ": half its speed";
        EXPECT_NEAR(bounce.y, world.ground.heightAt(bounce.x), 1e-5f) << c.name;
        // Compared with the height the map gives there, although craters are on: a bounce must
        // leave the ground as it was.
        EXPECT_NEAR(world.ground.heightAt(bounce.x), rampFoot + c.slope * bounce.x, 1e-4f)
            << c.name << ": not dug";

        // Thrown back down, the second touch explodes it and digs a rocket's crater.
        Projectile again = rocketAbove(world, 12.0f, -30, 10);
        // Marks the bounce as already used, so the very next touch counts as the second. It is
        // aimed at 12, away from the first one.
        again.bounced = true;
        world.projectiles.assign(1, again);
        WorldEvent end;
        ASSERT_TRUE(tickUntil(world, WorldEvent::ShotLanded, end, 1)) << c.name;
        EXPECT_EQ(end.special, BouncingRocket);
        EXPECT_TRUE(world.projectiles.empty());
        // The crater is centred on the impact, so the ground there is a full radius lower even on
        // a slope; 0.9 leaves room for the distance between fine points.
        EXPECT_LT(world.ground.heightAt(end.x), rampFoot + c.slope * end.x - World::rocketCrater * 0.9f)
            << c.name;
    }
    // A player explodes it before any bounce.
    World world(5, withSpecials());
    startFlatRound(world, RocketRound);
    world.players[0].setPosition(2, flat);
    world.players[1].setPosition(9, flat);
    const int health = world.players[1].health;
    // Flies level just above the ground and without gravity, so it cannot touch down before it
    // reaches red one unit ahead.
    world.projectiles.assign(1, rocketAbove(world, 8.0f, 0, 10));
    WorldEvent hit;
    ASSERT_TRUE(tickUntil(world, WorldEvent::PlayerHit, hit, 1));
    EXPECT_EQ(hit.special, BouncingRocket);
    EXPECT_EQ(world.players[1].health, health - 1);
}
