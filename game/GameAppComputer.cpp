// The game application's computer players: they see the duel each frame and play through the
// same key hooks as a person.
#include "game/GameApp.h"

#include <algorithm>

namespace {

const uint32_t computerSeeds[2] = {1001, 2002}; // fixed: the same duel gives the same play

} // namespace

void GameApp::seatComputers(int count, int skill) {
    computers.clear();
    if (count >= 2) computers.emplace_back(0, skill, computerSeeds[0]);
    if (count >= 1) computers.emplace_back(1, skill, computerSeeds[1]);
}

void GameApp::letComputersPlay() {
    if (computers.empty()) return;
    const DuelView view = viewOfDuel();
    for (ComputerPlayer& computer : computers) {
        const KeyChange change = computer.think(view, frameTime);
        if (change.key == SDLK_UNKNOWN) continue;
        SDL_keysym key{};
        key.sym = change.key;
        if (change.down)
            onKeyDown(key);
        else
            onKeyUp(key);
    }
}

DuelView GameApp::viewOfDuel() const {
    DuelView view;
    view.players[0] = &players[0];
    view.players[1] = &players[1];
    view.terrain = terrain;
    view.projectileGravity = projectileGravity;
    view.playing = state == Playing;
    view.roundRunning = state == Playing && !paused;
    view.roundOver = state == RoundOver;
    view.winner = winner ? winner->index : -1;
    view.playTime = playTime;
    std::copy_n(lastAimUpPress, 2, view.lastAimUpPress);
    for (const auto& shot : projectiles) {
        if (view.shotCount == DuelView::maxShots) break;
        view.shots[view.shotCount++] = {shot->x,    shot->y, shot->vx, shot->vy, shot->acceleration.y,
                                        shot->owner};
    }
    for (const auto& bonus : bonuses) {
        if (view.bonusCount == DuelView::maxBonuses) break;
        view.bonuses[view.bonusCount++] = {bonus->x, bonus->y, bonus->kind};
    }
    return view;
}
