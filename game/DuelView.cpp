/*
 * Condenses the world into a small snapshot for one decision. Scalars, shots and bonuses are
 * copied, while the players and the ground stay pointers into the world, so a view must not
 * outlive it and sees their later changes.
 */
#include "game/DuelView.h"

#include "game/world/World.h"

#include <algorithm>

DuelView DuelView::of(const World& world) {
    DuelView view;
    view.players[0] = &world.players[0];
    view.players[1] = &world.players[1];
    view.ground = &world.ground;
    view.projectileGravity = world.projectileGravity;
    view.wind = world.wind;
    view.playing = world.state == Playing;
    view.roundRunning = world.state == Playing && !world.paused;
    view.roundOver = world.state == RoundOver;
    view.winner = world.winner;
    view.playTime = world.playTime;
    std::copy_n(world.lastAimUpPress, 2, view.lastAimUpPress);
    for (const Projectile& shot : world.projectiles) {
        // Shots are taken in the world's order, so a 17th is dropped however near it is.
        if (view.shotCount == maxShots) break;
        view.shots[view.shotCount++] = {shot.x,     shot.y,    shot.vx,     shot.vy, shot.acceleration.y,
                                        shot.owner, shot.kind, shot.bounced};
    }
    for (const Bonus& bonus : world.bonuses) {
        if (view.bonusCount == maxBonuses) break;
        view.bonuses[view.bonusCount++] = {bonus.x, bonus.y, bonus.kind, bonus.special};
    }
    return view;
}
