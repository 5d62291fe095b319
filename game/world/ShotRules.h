#pragma once
// How a shot in flight meets the world after each step of its flight: the target's feet first,
// then the ground, where a bouncing rocket bounces once; and the cluster bomb's burst. The world
// plays these rules and the computer's flight simulator tries shots with the same ones, so no
// copy of them exists anywhere. World units; velocities in launch units (Projectile).
#include "game/world/Projectile.h"
#include "game/world/ShotKind.h"

class Ground;

class ShotRules {
public:
    static const int bombletCount = 5;
    static constexpr float bombletSpeed = 2.0f;  // world units per second, added to the cluster's
    static constexpr float bombletRadius = 0.2f; // hit within 0.4 of the feet
    static constexpr float bounceKeeps = 0.5f;   // of its speed a bouncing rocket keeps
    static constexpr float heapRadius = 1.0f;    // a dirt bomb's heap: as high as this, twice as wide
    static constexpr float bombletCrater = 0.4f; // radius of a bomblet's crater

    enum class Meeting { None, Hit, Landed, Bounced };

    // The vertical acceleration of a new shot of `kind` in a round whose shots get `roundGravity`:
    // the cluster and dirt bombs fly as bombs and the bouncing rocket as a rocket, whatever the round.
    static float gravityOf(int kind, float roundGravity);
    // The radius a shot of `kind` is tested with: a bomblet's is smaller.
    static float radiusOf(int kind);
    // After a step of flight: Hit when the shot touches feet at (targetX, targetY) (a dirt bomb
    // touches nobody); otherwise, below the ground, a bouncing rocket that has not bounced yet
    // bounces (Bounced: its direction mirrored about the ground's slope, half its speed kept, set
    // on the ground) and any other shot is Landed there (y set to the ground's height).
    static Meeting meet(Projectile& shot, const Ground& ground, float targetX, float targetY);
    // True when a cluster bomb has begun to fall (the top of its arc, or at once if fired downwards).
    static bool bursts(const Projectile& shot);
    // The cluster's five bomblets at its place: its velocity plus bombletSpeed in five directions
    // spread evenly over the upper half turn (0, 45, 90, 135 and 180 degrees on the screen), its
    // owner and acceleration; serials and trails unset.
    static void burst(const Projectile& cluster, Projectile (&bomblets)[bombletCount]);
    // The shot's velocity mirrored about a ground of `slope` (rise per unit across), scaled by keep.
    static void reflect(Projectile& shot, float slope, float keep);
};
