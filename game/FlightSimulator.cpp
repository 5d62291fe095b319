#include "game/FlightSimulator.h"

#include "game/world/Projectile.h"
#include "game/world/Terrain.h"

FlightSimulator::Outcome FlightSimulator::fly(const Launch& launch, float targetX, float targetY,
                                              float dt) const {
    Outcome outcome;
    float x = launch.x, y = launch.y, vx = launch.vx, vy = launch.vy;
    const int steps = dt > 0 ? int(maxSeconds / dt) : 0;
    for (int step = 1; step <= steps; ++step) {
        // Velocity first, then the position with the new velocity.
        vy += dt * launch.ay;
        x += dt * vx * Projectile::horizontalScale;
        y += dt * vy * Projectile::verticalScale;
        outcome.seconds = float(step) * dt;
        const float dx = targetX - x, dy = targetY - y;
        if (dx * dx + dy * dy < hitDistance * hitDistance) {
            outcome.hit = true;
            break;
        }
        const float ground = terrain.heightAt(x);
        if (y < ground) {
            outcome.landed = true;
            y = ground;
            break;
        }
    }
    outcome.x = x;
    outcome.y = y;
    return outcome;
}
