/*
 * Steps a local projectile until it touches the target, sinks below the ground or runs out of
 * steps, then reports where it ended.
 */
#include "game/FlightSimulator.h"

#include "game/world/Ground.h"
#include "game/world/Player.h"
#include "game/world/Projectile.h"
#include "game/world/World.h"

FlightSimulator::Outcome FlightSimulator::fly(const Launch& launch, float targetX, float targetY,
                                              float dt) const {
    Outcome outcome;
    Projectile shot;
    shot.x = launch.x, shot.y = launch.y, shot.vx = launch.vx, shot.vy = launch.vy;
    shot.acceleration = {World::windOnShot(launch.wind, launch.ay), launch.ay};
    // A dt of 0.5 allows 30 steps; zero or less allows none, and the outcome is then the launch
    // point.
    const int steps = dt > 0 ? int(maxSeconds / dt) : 0;
    for (int step = 1; step <= steps; ++step) {
        shot.update(dt);
        outcome.seconds = float(step) * dt;
        // Tested before the ground, so a step that meets both counts as a hit.
        if (Player::touches(targetX, targetY, shot.x, shot.y, shot.radius)) {
            outcome.hit = true;
            break;
        }
        const float height = ground.heightAt(shot.x);
        if (shot.y < height) {
            outcome.landed = true;
            shot.y = height;
            break;
        }
    }
    outcome.x = shot.x;
    outcome.y = shot.y;
    return outcome;
}
