// The game application's computer players: they see the duel before each tick and play through
// the same keys as a person.
#include "game/GameApp.h"

void GameApp::seatComputers(int count, int skill) {
    computers.clear();
    if (count >= 2) computers.emplace_back(0, skill, ComputerPlayer::seedFor(0));
    if (count >= 1) computers.emplace_back(1, skill, ComputerPlayer::seedFor(1));
}

// Before every tick: the same ticks at any frame rate.
void GameApp::letComputersPlay() {
    if (computers.empty()) return;
    const DuelView view = viewOfDuel();
    for (ComputerPlayer& computer : computers) {
        const KeyChange change = computer.think(view, World::tickSeconds);
        if (change.key != SDLK_UNKNOWN) feedPlayerKey(change.key, change.down);
    }
}

DuelView GameApp::viewOfDuel() const {
    return DuelView::of(world);
}
