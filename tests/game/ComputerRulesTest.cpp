// The computer under wind, craters and sudden death, in worlds without a window: it aims through
// the world's own flight and ground, so it still wins, and two of them still end their rounds.
#include "engine/resources/DataFile.h"
#include "game/ComputerPlayer.h"
#include "game/replay/ComputerRound.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const char* const shippedMaps[] = {"data/kanyon.map", "data/tepeler.map", "data/vadi.map", "data/yayla.map"};

std::string mapText(const char* path) {
    std::string text;
    EXPECT_TRUE(DataFile::read(path, DataFile::textLimit, text)) << path;
    return text;
}

// Red, played by the computer at `skill`, against a blue who never moves, until the round is won
// or `seconds` of play have run.
int winnerAgainstAStandingOpponent(const std::string& map, const WorldRules& rules, RoundMode mode, int skill,
                                   double seconds) {
    World world(11, rules);
    world.loadMap(map);
    world.apply(WorldInput::startRound(mode));
    ComputerPlayer red(1, skill, ComputerPlayer::seedFor(1));
    while (world.state != RoundOver && world.playTime < seconds) {
        const KeyChange change = red.think(DuelView::of(world), World::tickSeconds);
        int player = 0;
        PlayerKey key = WalkLeft;
        if (ComputerPlayer::playerKeyOf(change.key, player, key))
            world.apply(change.down ? WorldInput::keyDown(player, key) : WorldInput::keyUp(player, key));
        world.tick();
        world.clearEvents();
    }
    return world.state == RoundOver ? world.winnerIndex() : -1;
}

} // namespace

TEST(ComputerUnderRules, BeatsAStandingOpponentOnEveryMapInStrongWindWithCraters) {
    for (const char* map : shippedMaps)
        for (RoundMode mode : {BombRound, RocketRound})
            EXPECT_EQ(
                winnerAgainstAStandingOpponent(mapText(map), WorldRules{5, 10, 2, true, 0}, mode, 3, 90), 1)
                << "red wins on " << map << (mode == BombRound ? " with bombs" : " with rockets")
                << " within 90 seconds of play";
}

// Within three minutes of play, whatever the map and the settings.
TEST(ComputerUnderRules, TwoSharpComputersEndEveryRoundWithinThreeMinutes) {
    struct Case {
        const char* map;
        RoundMode mode;
        WorldRules rules;
    };
    const Case cases[] = {
        {"data/kanyon.map", BombRound, WorldRules{5, 10, 2, true, 60}},
        {"data/tepeler.map", RocketRound, WorldRules{5, 10, 1, true, 0}},
        {"data/vadi.map", BombRound, WorldRules{5, 10, 2, false, 90}},
        {"data/yayla.map", RocketRound, WorldRules{5, 10, 0, true, 60}},
    };
    const uint64_t threeMinutes = uint64_t(180 / World::tickSeconds);
    for (const Case& c : cases) {
        const Replay round =
            recordComputerRound(3, mapText(c.map), c.mode, ComputerPlayer::maxSkill, threeMinutes, c.rules);
        EXPECT_NE(round.winner, -1) << c.map << " (wind " << c.rules.wind << ", craters " << c.rules.craters
                                    << ", sudden death " << c.rules.suddenDeath
                                    << ") was won within three minutes";
    }
}

// With a special loaded the computer fires it through the world's own flight rules: a cluster's
// bomblets and a bouncing rocket find a standing opponent, and a dirt bomb lands in front of it as
// a wall. A crate within reach it walks to and takes.
TEST(ComputerUnderRules, TakesACrateAndFiresEachSpecialAsItsRulesAllow) {
    struct Case {
        const char* name;
        int special;
        RoundMode mode;
    };
    const Case cases[] = {
        {"a cluster bomb in a rocket round", ClusterBomb, RocketRound},
        {"a bouncing rocket in a bomb round", BouncingRocket, BombRound},
        {"a dirt bomb", DirtBomb, BombRound},
    };
    for (const Case& c : cases) {
        WorldRules rules;
        rules.specials = true;
        World world(11, rules);
        world.loadMap(mapText("data/tepeler.map"));
        world.apply(WorldInput::startRound(c.mode));
        ComputerPlayer red(1, ComputerPlayer::maxSkill, ComputerPlayer::seedFor(1));
        bool placed = false;
        WorldEvent fired, ended; // the special fired; where a dirt bomb landed
        const int health = world.players[0].health;
        // Until the special and all that came of it have come down.
        while (world.playTime < 30 && !(fired.special && world.projectiles.empty())) {
            const Player& me = world.players[1];
            if (!placed && world.playTime > 2 && !me.inAir) {
                world.bonuses.emplace_back(SpecialCrate, me.x - 1.5f, world.ground.heightAt(me.x - 1.5f),
                                           c.special);
                world.bonuses.back().falling = false;
                placed = true;
            }
            const KeyChange change = red.think(DuelView::of(world), World::tickSeconds);
            int player = 0;
            PlayerKey key = WalkLeft;
            if (ComputerPlayer::playerKeyOf(change.key, player, key))
                world.apply(change.down ? WorldInput::keyDown(player, key) : WorldInput::keyUp(player, key));
            world.tick();
            for (int e = 0; e < world.eventCount(); ++e) {
                const WorldEvent& event = world.events()[e];
                if (event.kind == WorldEvent::ShotFired) fired = event;
                if (event.kind == WorldEvent::ShotLanded && event.special == DirtBomb) ended = event;
            }
            world.clearEvents();
        }
        EXPECT_EQ(fired.special, c.special) << c.name << ": the crate was taken and its special fired";
        if (c.special == DirtBomb) {
            const float redX = world.players[1].x, blueX = world.players[0].x;
            EXPECT_EQ(ended.kind, WorldEvent::ShotLanded) << c.name;
            EXPECT_LT(std::fabs(ended.x - redX), 4) << c.name << ": in front of red, a wall";
            EXPECT_LT(std::fabs(ended.x - blueX), std::fabs(redX - blueX)) << c.name << ": on blue's side";
        } else {
            EXPECT_LT(world.players[0].health, health) << c.name << ": it struck the standing blue";
        }
    }
}
