// The game application's computer players: they see the duel before each tick and play through
// the same keys as a person.
#include "game/GameApp.h"

void GameApp::seatComputers(int count, int skill) {
    computers.clear();
    if (count >= 2) seatComputer(0, skill);
    if (count >= 1) seatComputer(1, skill);
}

void GameApp::seatComputer(int player, int skill) {
    computers.emplace_back(player, skill, ComputerPlayer::seedFor(player));
}

// Before every tick: the same ticks at any frame rate.
void GameApp::letComputersPlay() {
    if (computers.empty()) return;
    const DuelView view = viewOfDuel();
    for (ComputerPlayer& computer : computers) {
        const KeyChange change = computer.think(view, World::tickSeconds);
        WorldInput input;
        if (change.key == SDLK_UNKNOWN || !playerInput(change.key, change.down, input)) continue;
        // In a network duel both machines run every computer player alike: its keys apply now.
        if (duel)
            applyInput(input);
        else
            feed(input);
    }
}

DuelView GameApp::viewOfDuel() const {
    return DuelView::of(world);
}
