#pragma once
// The running score: rounds won by each player, counted from the world's own events, so that a
// replay or both machines of a network duel count the same. With a match length (config.ini's
// rounds_to_win), the player who reaches it wins the match; the next round started begins a new
// match at 0 - 0. The score only shows play: it changes nothing in the world.
#include "game/world/WorldEvent.h"

class MatchScore {
public:
    static const int maxRoundsToWin = 99;

    // roundsToWin 0: endless, rounds are counted for ever; otherwise 1..maxRoundsToWin.
    explicit MatchScore(int roundsToWin = 0) : target(roundsToWin) {}

    // Takes in one of the world's events: a round won adds to its winner's count (a winner other
    // than 0 or 1 is ignored), a round started after a match was won begins a new match.
    void follow(const WorldEvent& event);

    int wins(int player) const { return player == 0 || player == 1 ? rounds[player] : 0; }
    int roundsToWin() const { return target; }
    bool anyRoundEnded() const { return ended; }         // since start-up: the score is shown from then on
    bool matchWon() const { return winnerOfMatch >= 0; } // until the next round starts
    int matchWinner() const { return winnerOfMatch; }    // 0 blue, 1 red, -1 none

private:
    int target = 0;
    int rounds[2] = {};
    bool ended = false;
    int winnerOfMatch = -1;
};
