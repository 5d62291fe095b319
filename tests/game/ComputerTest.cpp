// The computer players inside the real game: one game per test program, initialised with a real
// GL window, the real data files and sound on SDL's dummy driver, played frame by frame with a
// fixed frame time on flat ground. The computer's keys are watched where a person's arrive: in
// the game's key hooks.
#include "OpenGame.h"
#include "engine/resources/DataFile.h"
#include "game/ComputerPlayer.h"
#include "game/FlightSimulator.h"
#include "game/Settings.h"
#include "game/gui/Gui.h"
#include "game/replay/ComputerRound.h"
#include "game/world/EffectsManager.h"
#include "game/world/Terrain.h"
#include "support/CaseName.h"
#include "support/GlWindow.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const float groundHeight = 2.0f;
const double frameSeconds = 0.05;
enum MenuItem { Bombs, Rockets };
const float bombs = -0.9f, rockets = -0.1f;

// A key change as the game's hooks received it, at the game's own clock.
struct KeyEvent {
    double time;
    SDLKey key;
    bool down;
};

// The game with its state open to the tests; every key change that reaches its world is logged.
class ComputerDuel : public OpenGame {
public:
    std::vector<KeyEvent> keyLog;
    double clock = 0;                 // seconds of frames run
    ComputerPlayer* person = nullptr; // stands in for a person at the keyboard, if set

    bool feeding(const WorldInput& input) override {
        if (input.kind == WorldInput::KeyDown || input.kind == WorldInput::KeyUp) {
            SDLKey keys[playerKeyCount];
            ComputerPlayer::keysOf(input.player, keys);
            keyLog.push_back({double(world.ticks()) * World::tickSeconds, keys[input.key],
                              input.kind == WorldInput::KeyDown});
        }
        return true;
    }
    // One frame; before it, the stand-in person may press or release a key, as between frames.
    void frame() {
        clock += frameSeconds;
        if (person) {
            const KeyChange change = person->think(viewOfDuel(), frameSeconds);
            if (change.key != SDLK_UNKNOWN) change.down ? press(change.key) : release(change.key);
        }
        runFrame(frameSeconds);
    }
    // Runs frames until done() says so or `seconds` of frames have run; true when done.
    template <typename Done> bool runUntil(Done done, double seconds) {
        for (double t = 0; t < seconds; t += frameSeconds) {
            frame();
            if (done()) return true;
        }
        return false;
    }
    EffectsManager& theEffects() { return *effects; }
};

class ComputerTest : public ::testing::Test {
protected:
    static ComputerDuel* game;

    // A round of `mode` on flat ground without computers, no key held, both players landed, no
    // shot or bonus on the field, the world's random numbers from a fixed seed and its clock at
    // a fixed time.
    void startRound(int mode) {
        game->world.random = RoundRandom(7);
        game->computers().clear();
        for (int i = 0; i < 2; ++i)
            for (SDLKey key : keysOf(i))
                game->release(key);
        clearShots();
        game->choose(mode);
        game->playTime = 100; // every round from the same clock: no bonus for 25 s, no double tap
        game->lastSpawnTime = game->playTime;
        game->lastKind = -1;
        game->lastAimUpPress[0] = game->lastAimUpPress[1] = game->playTime - 1;
        game->runUntil([] { return !blue().inAir && !red().inAir; }, 3);
        game->keyLog.clear();
    }

    void SetUp() override {
        if (!game) startGame();
        if (HasFatalFailure() || IsSkipped()) return;
        GlWindow::useWorldProjection();
        game->flattenGround(groundHeight);
        startRound(Bombs);
    }

    // Once per test program; each test of this program runs in a process of its own under CTest.
    static void startGame() {
        if (Gui::instance().getMainMenu())
            GTEST_SKIP() << "another game already built the GUI in this process";
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GlWindow::ensureOpen();
        if (HasFatalFailure()) return;
        game = new ComputerDuel;
        game->onInit();
    }

    static Player& blue() { return game->players[0]; }
    static Player& red() { return game->players[1]; }
    static std::vector<SDLKey> keysOf(int i) {
        SDLKey keys[5];
        ComputerPlayer::keysOf(i, keys);
        return {keys, keys + 5};
    }
    // 0 for one of blue's five keys, 1 for red's, -1 for any other key.
    static int playerOfKey(SDLKey key) {
        for (int i = 0; i < 2; ++i) {
            const std::vector<SDLKey> keys = keysOf(i);
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) return i;
        }
        return -1;
    }
    // Shots still flying from an earlier test are taken off the field with their trails.
    static void clearShots() {
        for (const Projectile& shot : game->projectiles)
            if (shot.trailId != -1) game->theEffects().endTrail(shot.trailId);
        game->projectiles.clear();
    }
    // Both players placed by hand, standing, facing each other, in full health.
    static void place(float blueX, float redX) {
        const float xs[2] = {blueX, redX};
        for (int i = 0; i < 2; ++i) {
            Player& p = game->players[i];
            p.setPosition(xs[i], game->ground.heightAt(xs[i]));
            p.previousX = p.x, p.previousY = p.y;
            p.inAir = false;
            p.jumpCount = 0;
            p.health = Settings::instance().start_health;
        }
        game->frame();
    }
    static int shotsFiredBy(const Player& p) { return Player::maxAmmo - p.ammo; }
};

ComputerDuel* ComputerTest::game = nullptr;

// ---- The flight simulator against the game's own shots ----

struct FlightCase {
    const char* name;
    float gravity;
    float aimAngle; // blue's, facing right
    float power;
    bool hill;                  // a ridge between the players
    bool hit;                   // the shot hits red (otherwise it lands)
    int special = OrdinaryShot; // blue's next shot
};

void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.name;
}

const FlightCase flightCases[] = {
    {"bomb lob short of the target", bombs, 60, 0.6f, false, false},
    {"bomb on the target", bombs, 45, 0.78f, false, true},
    {"bomb over the target", bombs, 30, 1.0f, false, false},
    {"rocket level at the target", rockets, 0, 0.9f, false, true},
    {"rocket into the ground", rockets, -20, 0.5f, false, false},
    {"bomb into a ridge", bombs, 20, 0.8f, true, false},
    {"rocket over a ridge", rockets, 50, 0.7f, true, false},
    {"bouncing rocket bounced onto the target", bombs, -10, 0.8f, false, true, BouncingRocket},
    {"bouncing rocket down twice short of it", rockets, -30, 0.3f, false, false, BouncingRocket},
    {"cluster's bomblet on the target", rockets, 10, 0.8f, false, true, ClusterBomb},
    {"dirt bomb through the target", bombs, 45, 0.78f, false, false, DirtBomb},
};

class FlightSimulatorTest : public ComputerTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightSimulatorTest, EndsWhereAndWhenTheGamesShotEnds) {
    const FlightCase& c = GetParam();
    if (c.hill)
        for (int i = 8; i <= 11; ++i)
            game->ground.setHeight(i, groundHeight + 2.5f);
    place(3, 13);
    game->projectileGravity = c.gravity;
    blue().aimAngle = c.aimAngle;
    blue().power = c.power;
    blue().special = c.special;
    const float angle = c.aimAngle * float(M_PI / 180);
    const FlightSimulator::Launch launch{blue().x,
                                         blue().y + 0.3f,
                                         c.power * std::cos(angle),
                                         c.power * std::sin(angle),
                                         ShotRules::gravityOf(c.special, c.gravity),
                                         0,
                                         c.special};
    const FlightSimulator::Outcome expected =
        FlightSimulator(game->ground).fly(launch, red().x, red().y, float(World::tickSeconds));
    ASSERT_TRUE(expected.hit || expected.landed) << "the simulated shot ends within its time";
    EXPECT_EQ(expected.hit, c.hit) << "the case flies as meant";

    const int redHealth = red().health;
    game->world.fire(blue(), std::cos(angle), std::sin(angle));
    int ticks = 0;
    for (; !game->projectiles.empty() && ticks * World::tickSeconds < FlightSimulator::maxSeconds; ++ticks)
        game->runTick();
    ASSERT_TRUE(game->projectiles.empty()) << "the game's shot ends";
    EXPECT_EQ(red().health < redHealth, expected.hit) << "both agree on a hit";
    if (c.special == ClusterBomb) return; // five bomblets end at five places and times
    EXPECT_NEAR(ticks * World::tickSeconds, expected.seconds, 1e-3) << "both flights take as many ticks";
    if (c.special == DirtBomb) {
        EXPECT_NEAR(game->ground.heightAt(expected.x), groundHeight + ShotRules::heapRadius, 1e-3)
            << "the game's heap rises where the simulated dirt bomb lands";
        return;
    }
    if (expected.landed) {
        const auto& explosions = game->theEffects().explosions();
        ASSERT_FALSE(explosions.empty()) << "the game's shot exploded on the ground";
        EXPECT_NEAR(explosions.back().x, expected.x, 1e-3) << "both land at the same x";
        EXPECT_NEAR(explosions.back().y, expected.y, 1e-3) << "both land at the same height";
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, FlightSimulatorTest, ::testing::ValuesIn(flightCases), CaseName());

// ---- The computer's play ----

struct AimCase {
    const char* name;
    int skill;
    int mode;
    int shots; // at most, for the first hit
};

void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

const AimCase aimCases[] = {
    {"skill 1 bombs", 1, Bombs, 8},     {"skill 2 bombs", 2, Bombs, 4},
    {"skill 3 bombs", 3, Bombs, 2},     {"skill 1 rockets", 1, Rockets, 8},
    {"skill 2 rockets", 2, Rockets, 4}, {"skill 3 rockets", 3, Rockets, 2},
};

class ComputerAimTest : public ComputerTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(ComputerAimTest, HitsAStandingTargetWithinAFewShots) {
    const AimCase& c = GetParam();
    startRound(c.mode);
    game->computers().emplace_back(1, c.skill, 11);
    const int blueHealth = blue().health;
    ASSERT_TRUE(game->runUntil([&] { return blue().health < blueHealth; }, 60))
        << "the computer hits the idle blue player within a minute";
    EXPECT_LE(shotsFiredBy(red()), c.shots) << "it needed few shots";
}

INSTANTIATE_TEST_SUITE_P(Skills, ComputerAimTest, ::testing::ValuesIn(aimCases), CaseName());

// On the hills and valleys of the real maps it finds a place from which it can hit, also when
// the opponent is knocked into the canyon's deepest valley, which only a few places reach.
TEST_F(ComputerTest, BeatsAStandingOpponentOnTheShippedMaps) {
    for (const char* map : {"data/kanyon.map", "data/tepeler.map", "data/vadi.map", "data/yayla.map"}) {
        std::string mapText;
        ASSERT_TRUE(DataFile::read(map, DataFile::textLimit, mapText)) << map;
        game->feedMap(mapText);
        startRound(Bombs);
        game->seatComputers(1, 2);
        EXPECT_TRUE(game->runUntil([] { return game->state == RoundOver; }, 90))
            << "the computer wins on " << map << " within 90 seconds of play";
        EXPECT_EQ(game->world.winner, 1) << map;
    }
}

// Two sharp computers that dodged every bomb they saw spent all their shots on the canyon and
// then went on for many minutes on one bonus shot at a time. Played in a world without a window.
TEST(ComputerDuelTest, TwoSharpComputersEndABombRoundOnTheCanyonWithinFiveMinutes) {
    std::string map;
    ASSERT_TRUE(DataFile::read("data/kanyon.map", DataFile::textLimit, map));
    const uint64_t fiveMinutes = uint64_t(300 / World::tickSeconds);
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        const Replay round = recordComputerRound(seed, map, BombRound, ComputerPlayer::maxSkill, fiveMinutes);
        EXPECT_NE(round.winner, -1) << "the round from seed " << seed
                                    << " was won within five minutes of play";
    }
}

TEST_F(ComputerTest, ChangesOnlyItsOwnKeysAndNeverFasterThanATenthOfASecond) {
    game->seatComputers(2, 3);
    ASSERT_EQ(game->computers().size(), 2u);
    game->runUntil([] { return game->state == RoundOver; }, 120);
    ASSERT_FALSE(game->keyLog.empty()) << "the computers played";
    double last[2] = {-1, -1};
    int changes[2] = {0, 0};
    for (const KeyEvent& event : game->keyLog) {
        const int player = playerOfKey(event.key);
        ASSERT_NE(player, -1) << "only the players' keys are pressed, not key " << event.key;
        ++changes[player];
        EXPECT_GE(event.time - last[player], ComputerPlayer::keyGap - 1e-6)
            << "player " << player << " waits a tenth of a second between key changes, at " << event.time;
        last[player] = event.time;
    }
    EXPECT_GT(changes[0], 10) << "blue's computer pressed blue's keys";
    EXPECT_GT(changes[1], 10) << "red's computer pressed red's keys";
}

TEST_F(ComputerTest, WithOneComputerBluesKeysStayThePersons) {
    game->seatComputers(1, 2);
    ASSERT_EQ(game->computers().size(), 1u);
    EXPECT_EQ(game->computers()[0].playerIndex(), 1) << "the computer plays red";
    const float startX = blue().x;
    game->press(SDLK_d);
    game->runUntil([] { return false; }, 1);
    game->release(SDLK_d);
    EXPECT_NEAR(blue().x, startX + 1.32f, 0.1f) << "the person walks blue right for a second";
    game->runUntil([] { return game->state == RoundOver; }, 120);
    int personsKeys = 0;
    for (const KeyEvent& event : game->keyLog)
        if (playerOfKey(event.key) == 0) ++personsKeys;
    EXPECT_EQ(personsKeys, 2) << "only the person's own press and release of 'd' reached blue's keys";
}

struct MatchCase {
    const char* name;
    int personSkill; // 0: the person does nothing
    int computerSkill;
    int rounds;
    int fewestPersonWins, mostPersonWins;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

const MatchCase matchCases[] = {
    {"an idle person loses", 0, 2, 1, 0, 0},
    {"a sharp person wins most rounds against a weak computer", 3, 1, 3, 2, 3},
};

class ComputerMatchTest : public ComputerTest, public ::testing::WithParamInterface<MatchCase> {};

// The person is stood in for by a computer of the test's own that presses blue's keys through
// the same hooks; the game's computer plays red.
TEST_P(ComputerMatchTest, RoundsAgainstTheComputerArePlayedToTheirEnd) {
    const MatchCase& c = GetParam();
    int personWins = 0;
    for (int round = 0; round < c.rounds; ++round) {
        startRound(Bombs);
        game->seatComputers(1, c.computerSkill);
        ComputerPlayer person(0, c.personSkill, 5 + round);
        if (c.personSkill) game->person = &person;
        const bool ended = game->runUntil([] { return game->state == RoundOver; }, 180);
        game->person = nullptr;
        ASSERT_TRUE(ended) << "round " << round << " ends within three minutes of play";
        ASSERT_NE(game->world.winner, -1);
        if (game->world.winner == 0) ++personWins;
    }
    EXPECT_GE(personWins, c.fewestPersonWins) << "rounds the person won";
    EXPECT_LE(personWins, c.mostPersonWins) << "rounds the person won";
}

INSTANTIATE_TEST_SUITE_P(Matches, ComputerMatchTest, ::testing::ValuesIn(matchCases), CaseName());

struct DodgeCase {
    const char* name;
    int skill;
    float gravity;
    float aimAngle, power; // blue's shot, which would hit red where it stands
    bool redShotFlying;    // red has just fired a shot of its own, high into the air
    int fewest, most;      // shots dodged out of four
};

void PrintTo(const DodgeCase& c, std::ostream* os) {
    *os << c.name;
}

const DodgeCase dodgeCases[] = {
    {"a sharp computer jumps over most rockets", 3, rockets, 0, 0.9f, false, 2, 4},
    {"a sharp computer walks away from most bombs", 3, bombs, 45, 0.78f, false, 2, 4},
    {"the weakest sees nothing coming", 1, bombs, 45, 0.78f, false, 0, 0},
    // Two sharp computers that saw every bomb while trading them would both run out of shots.
    {"watching its own shot fly it misses the bomb coming", 3, bombs, 45, 0.78f, true, 0, 0},
};

class ComputerDodgeTest : public ComputerTest, public ::testing::WithParamInterface<DodgeCase> {};

TEST_P(ComputerDodgeTest, GetsOutOfTheWayOfShotsItSeesComing) {
    const DodgeCase& c = GetParam();
    game->projectileGravity = c.gravity;
    const float angle = c.aimAngle * float(M_PI / 180);
    int dodged = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        place(3, 13);
        game->computers().clear();
        game->computers().emplace_back(1, c.skill, seed);
        blue().aimAngle = c.aimAngle;
        blue().power = c.power;
        game->world.fire(blue(), std::cos(angle), std::sin(angle));
        if (c.redShotFlying) {
            red().power = 0.8f;
            game->world.fire(red(), -0.1f, 1.0f); // up, a little towards blue: it lands near red
        }
        const int health = red().health;
        bool jumped = false;
        game->runUntil(
            [&] {
                jumped = jumped || red().inAir;
                return game->projectiles.empty();
            },
            5);
        if (red().health < health) continue;
        ++dodged;
        EXPECT_EQ(jumped, c.gravity == rockets) << "it jumps over a rocket and walks away from a bomb";
    }
    EXPECT_GE(dodged, c.fewest) << "shots dodged out of four";
    EXPECT_LE(dodged, c.most) << "shots dodged out of four";
}

INSTANTIATE_TEST_SUITE_P(Shots, ComputerDodgeTest, ::testing::ValuesIn(dodgeCases), CaseName());

TEST_F(ComputerTest, WalksToAUsefulBonusNearby) {
    place(5, 15);
    red().ammo = Player::maxAmmo - 1;
    game->addBonus(Ammo, 17.0f, groundHeight).falling = false;
    game->computers().emplace_back(1, 2, 3);
    EXPECT_TRUE(game->runUntil([] { return game->bonuses.empty(); }, 6))
        << "the bonus two units behind the computer is taken within seconds";
    EXPECT_EQ(red().ammo, int(Player::maxAmmo)) << "red took it";
}

TEST_F(ComputerTest, OutOfShotsGoesForAmmunitionNearerTheOpponent) {
    place(5, 15);
    red().ammo = 0;
    game->addBonus(Ammo, 9.0f, groundHeight).falling = false; // 4 units from blue, 6 from red
    game->computers().emplace_back(1, 3, 3);
    EXPECT_TRUE(game->runUntil([] { return game->bonuses.empty(); }, 10))
        << "the computer without shots fetches the ammunition by the idle opponent";
    EXPECT_EQ(red().ammo, 1) << "red took it";
}

TEST_F(ComputerTest, TheSameSeedPlaysTheSameRound) {
    // Bonuses fall where the game's shared random numbers say, which the particles use too:
    // none falls here.
    std::vector<KeyEvent> rounds[2];
    for (std::vector<KeyEvent>& log : rounds) {
        startRound(Bombs);
        game->lastSpawnTime = game->playTime + 1000;
        game->seatComputers(2, 2);
        const double start = game->clock;
        game->runUntil([] { return game->state == RoundOver; }, 120);
        for (KeyEvent event : game->keyLog) {
            event.time -= start;
            log.push_back(event);
        }
    }
    ASSERT_EQ(rounds[0].size(), rounds[1].size()) << "both rounds took as many key changes";
    for (size_t i = 0; i < rounds[0].size(); ++i) {
        EXPECT_NEAR(rounds[0][i].time, rounds[1][i].time, 1e-6) << "change " << i << " came at the same time";
        EXPECT_EQ(rounds[0][i].key, rounds[1][i].key) << "change " << i << " was the same key";
        EXPECT_EQ(rounds[0][i].down, rounds[1][i].down) << "change " << i << " went the same way";
    }
}

} // namespace
