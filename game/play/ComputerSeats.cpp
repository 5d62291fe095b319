/*
 * Keeps a list of computer players and, before a tick, turns the key change each one makes into a
 * world input through Controls.
 */
#include "game/play/ComputerSeats.h"

#include "game/DuelView.h"
#include "game/controls/Controls.h"

void ComputerSeats::seat(int count, int skill) {
    players.clear();
    // A single computer takes player 1; player 0 is added, and first, only when both play.
    if (count >= 2) seatPlayer(0, skill);
    if (count >= 1) seatPlayer(1, skill);
}

void ComputerSeats::seatPlayer(int player, int skill) {
    players.emplace_back(player, skill, ComputerPlayer::seedFor(player));
}

int ComputerSeats::think(const World& world, WorldInput out[maxInputs]) {
    if (players.empty()) return 0;
    // One view serves them all, so the second computer decides without seeing the first one's key
    // for this tick.
    const DuelView view = DuelView::of(world);
    int count = 0;
    for (ComputerPlayer& computer : players) {
        const KeyChange change = computer.think(view, World::tickSeconds);
        if (change.key != SDLK_UNKNOWN && count < maxInputs &&
            Controls::playerInput(change.key, change.down, out[count]))
            ++count;
    }
    return count;
}
