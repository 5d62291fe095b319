#include "game/world/ShotRules.h"

#include "game/world/Ground.h"
#include "game/world/Player.h"
#include "game/world/World.h"

#include <cmath>

namespace {

// The five directions of the bomblets, (cos, sin) of 0, 45, 90, 135 and 180 degrees: written out,
// so that every build makes the same bomblets to the last bit.
const float diagonal = 0.70710678f;
const float bombletDirections[ShotRules::bombletCount][2] = {
    {1, 0}, {diagonal, diagonal}, {0, 1}, {-diagonal, diagonal}, {-1, 0}};

} // namespace

float ShotRules::gravityOf(int kind, float roundGravity) {
    switch (kind) {
    case ClusterBomb:
    case DirtBomb:
    case Bomblet:
        return World::bombGravity;
    case BouncingRocket:
        return World::rocketGravity;
    default:
        return roundGravity;
    }
}

float ShotRules::radiusOf(int kind) {
    return kind == Bomblet ? bombletRadius : Projectile::defaultRadius;
}

ShotRules::Meeting ShotRules::meet(Projectile& shot, const Ground& ground, float targetX, float targetY) {
    if (shot.kind != DirtBomb && Player::touches(targetX, targetY, shot.x, shot.y, shot.radius))
        return Meeting::Hit;
    const float height = ground.heightAt(shot.x);
    if (shot.y >= height) return Meeting::None;
    shot.y = height;
    if (shot.kind != BouncingRocket || shot.bounced) return Meeting::Landed;
    reflect(shot, ground.slopeAt(shot.x), bounceKeeps);
    shot.bounced = true;
    return Meeting::Bounced;
}

bool ShotRules::bursts(const Projectile& shot) {
    return shot.kind == ClusterBomb && shot.vy <= 0;
}

void ShotRules::burst(const Projectile& cluster, Projectile (&bomblets)[bombletCount]) {
    for (int k = 0; k < bombletCount; ++k) {
        Projectile& b = bomblets[k];
        b = cluster;
        b.kind = Bomblet;
        b.radius = radiusOf(Bomblet);
        b.vx = cluster.vx + bombletSpeed * bombletDirections[k][0] / Projectile::horizontalScale;
        b.vy = cluster.vy + bombletSpeed * bombletDirections[k][1] / Projectile::verticalScale;
        b.previousX = b.x, b.previousY = b.y;
        b.serial = 0;
        b.trailId = -1;
    }
}

// Mirrored on the screen, where a unit across and a unit up are the same length: the velocity in
// world units per second, less twice its part along the ground's normal.
void ShotRules::reflect(Projectile& shot, float slope, float keep) {
    const float wx = shot.vx * Projectile::horizontalScale, wy = shot.vy * Projectile::verticalScale;
    const float length = std::sqrt(1 + slope * slope);
    const float nx = -slope / length, ny = 1 / length;
    const float along = wx * nx + wy * ny;
    shot.vx = (wx - 2 * along * nx) * keep / Projectile::horizontalScale;
    shot.vy = (wy - 2 * along * ny) * keep / Projectile::verticalScale;
}
