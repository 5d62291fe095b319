// The rules of play held in a World without a window: fixed ticks whatever the frame rate,
// determinism to the last bit, inputs from outside checked, maps read from their text.
#include "game/world/World.h"
#include "game/TickPacer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

const float flat = 2.0f;

std::string flatMap(float height) {
    std::string text = "name = flat\n";
    for (int i = 0; i < Ground::sampleCount; ++i)
        text += "h." + std::to_string(i) + " = " + std::to_string(height) + "\n";
    return text;
}

// A bomb round on flat ground with both players landed.
void startFlatRound(World& world, RoundMode mode = BombRound) {
    ASSERT_TRUE(world.loadMap(flatMap(flat)));
    world.apply(WorldInput::startRound(mode));
    for (int i = 0; i < 240; ++i)
        world.tick();
    world.clearEvents();
    ASSERT_FALSE(world.players[0].inAir || world.players[1].inAir) << "both have hopped in and landed";
}

struct Launch {
    const char* name;
    RoundMode mode;
    float angle, power; // blue's aim (degrees) and charge
};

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
    bool hit = false;
    float x = 0, y = 0;
    uint64_t tick = 0;
};

// Blue fires the launch at red, standing at 12, and the world runs in frames of 1/fps seconds
// through the game's own pacing until the shot has struck.
Landing flyAtFrameRate(const Launch& launch, double fps) {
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
        for (int k = pacer.ticksFor(1.0 / fps); k > 0; --k) {
            world.tick();
            for (int e = 0; e < world.eventCount(); ++e) {
                const WorldEvent& event = world.events()[e];
                if (event.kind != WorldEvent::PlayerHit && event.kind != WorldEvent::ShotLanded) continue;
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
        if (Player::touches(12, flat, shot.x, shot.y, shot.radius)) return {true, 12, flat, 0};
        if (shot.y < ground.heightAt(shot.x)) return {false, shot.x, ground.heightAt(shot.x), 0};
    }
    return {};
}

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
            EXPECT_NEAR(reference.x, finest.x, 0.13) << launch.name << " lands near the finest flight";
        }
    }
}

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
    EXPECT_NEAR(total, 120, 1) << "a second of frames is 120 ticks";
}

// Both players walk, aim, jump and fire at random ticks; bonuses fall; the winner hops.
std::vector<std::pair<uint64_t, WorldInput>> busyInputs(uint32_t seed) {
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
    World world(seed);
    world.loadMap(flatMap(flat));
    world.apply(WorldInput::startRound(BombRound));
    world.lastSpawnTime = -20; // a bonus soon
    std::vector<uint64_t> hashes;
    size_t next = 0;
    for (uint64_t tick = 0; tick < 14000; ++tick) {
        for (; next < inputs.size() && inputs[next].first == world.ticks(); ++next)
            world.apply(inputs[next].second);
        world.tick();
        world.clearEvents();
        hashes.push_back(world.stateHash());
    }
    return hashes;
}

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
    for (PlayerKey key : {AimUp, AimUp, WalkLeft, Fire})
        world.apply(WorldInput::keyDown(1, key));
    world.apply(WorldInput::setPaused(false));
    world.tick();
    EXPECT_FALSE(world.players[1].inAir) << "no double tap from the menu's arrows";
    EXPECT_FALSE(world.moveLeft[1] || world.fireHeld[1] || world.aimUp[1]);
}

TEST(WorldMaps, AMapIsReadFromItsTextAndPlayersStandOnTheNewGround) {
    World world(1);
    startFlatRound(world);
    ASSERT_TRUE(world.loadMap("# hills\naddy = 1\nh.5 = 4\n"));
    EXPECT_FLOAT_EQ(world.ground.heightAt(5), 5) << "h.5 plus addy";
    EXPECT_FLOAT_EQ(world.ground.heightAt(4.5f), 3) << "straight between samples";
    EXPECT_FLOAT_EQ(world.players[0].y, world.ground.heightAt(world.players[0].x));
    EXPECT_FALSE(world.loadMap("h.3\n")) << "a key without a value makes the map malformed";
    EXPECT_FLOAT_EQ(world.ground.heightAt(5), 5) << "and changes nothing";
    EXPECT_TRUE(world.loadMap("")) << "an empty map is flat ground at 0";
    EXPECT_FLOAT_EQ(world.ground.heightAt(5), 0);
}

} // namespace
