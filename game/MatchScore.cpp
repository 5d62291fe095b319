/*
 * Keeps the running score from world events; a finished match's score stays up until the next
 * RoundStarted event clears it.
 */
#include "game/MatchScore.h"

void MatchScore::follow(const WorldEvent& event) {
    if (event.kind == WorldEvent::RoundStarted && matchWon()) {
        rounds[0] = rounds[1] = 0;
        winnerOfMatch = -1;
    }
    if (event.kind != WorldEvent::RoundWon || event.player < 0 || event.player > 1) return;
    ended = true;
    ++rounds[event.player];
    if (target > 0 && rounds[event.player] >= target) winnerOfMatch = event.player;
}
