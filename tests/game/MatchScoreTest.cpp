// The running score counts the rounds the world reports won, ends a match at its length and
// starts the next match with the next round; a computer's round counts as any other.
#include "game/MatchScore.h"

#include "engine/resources/DataFile.h"
#include "game/replay/ComputerRound.h"
#include "game/replay/ReplayCheck.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <string>

namespace {

WorldEvent roundStarted() {
    WorldEvent event;
    event.kind = WorldEvent::RoundStarted;
    return event;
}

WorldEvent roundWonBy(int player) {
    WorldEvent event;
    event.kind = WorldEvent::RoundWon;
    event.player = int8_t(player);
    return event;
}

// Events written as letters: s a round started, b blue won, r red won, x a round won by no
// player the score knows, h a hit (ignored).
struct ScoreCase {
    const char* name;
    int roundsToWin;
    const char* events;
    int blue, red;
    bool shown, matchWon;
    int matchWinner;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

const ScoreCase scoreCases[] = {
    {"nothing yet", 0, "", 0, 0, false, false, -1},
    {"a round under way", 0, "sh", 0, 0, false, false, -1},
    {"one round to red", 0, "sr", 0, 1, true, false, -1},
    {"endless rounds add up", 0, "sbsbsrsbsb", 4, 1, true, false, -1},
    {"a winner out of range is ignored", 0, "sx", 0, 0, false, false, -1},
    {"blue reaches the length", 2, "sbsrsb", 2, 1, true, true, 0},
    {"red wins a match of one", 1, "sr", 0, 1, true, true, 1},
    {"one short of the length", 3, "sbsb", 2, 0, true, false, -1},
    {"the next round starts a new match", 2, "sbsbs", 0, 0, true, false, -1},
    {"the new match counts from nothing", 2, "sbsbsrsr", 0, 2, true, true, 1},
};

class MatchScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(MatchScores, CountFromTheWorldsEvents) {
    const ScoreCase& c = GetParam();
    MatchScore score(c.roundsToWin);
    for (const char* e = c.events; *e; ++e) {
        WorldEvent event;
        switch (*e) {
        case 's':
            event = roundStarted();
            break;
        case 'b':
            event = roundWonBy(0);
            break;
        case 'r':
            event = roundWonBy(1);
            break;
        case 'x':
            event = roundWonBy(2);
            break;
        default:
            event.kind = WorldEvent::PlayerHit;
            break;
        }
        score.follow(event);
    }
    EXPECT_EQ(score.wins(0), c.blue) << "blue's rounds";
    EXPECT_EQ(score.wins(1), c.red) << "red's rounds";
    EXPECT_EQ(score.anyRoundEnded(), c.shown) << "shown once a round has ended";
    EXPECT_EQ(score.matchWon(), c.matchWon);
    EXPECT_EQ(score.matchWinner(), c.matchWinner);
}

INSTANTIATE_TEST_SUITE_P(Table, MatchScores, ::testing::ValuesIn(scoreCases), CaseName());

// A round the computer plays against itself, played again from its recording: the score counts
// the winner the world names, once, as the live game did.
TEST(MatchScore, CountsAComputerRoundFromItsRecording) {
    std::string map;
    ASSERT_TRUE(DataFile::read("data/tepeler.map", DataFile::textLimit, map));
    const Replay round = recordComputerRound(77, map, BombRound, 3, 120 * 600);
    ASSERT_NE(round.winner, -1) << "the computers finish the round";

    World world(round.seed, round.rules);
    MatchScore score(1);
    size_t next = 0;
    while (world.ticks() < round.endTick) {
        next = applyDueEntries(round, next, world);
        world.tick();
        for (int i = 0; i < world.eventCount(); ++i)
            score.follow(world.events()[i]);
        world.clearEvents();
    }
    EXPECT_EQ(score.wins(round.winner), 1) << "the winner's round";
    EXPECT_EQ(score.wins(1 - round.winner), 0) << "nothing for the loser";
    EXPECT_EQ(score.matchWinner(), round.winner) << "a match of one round is won with it";
}

} // namespace
