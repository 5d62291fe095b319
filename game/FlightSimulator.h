#pragma once
// The game's projectile flight replayed without drawing, so the computer can try a shot before
// taking it: the same integration in steps of the frame time and the world's own rules for a
// shot meeting the target's feet and the ground (ShotRules: a bouncing rocket's bounce, a cluster
// bomb's burst into bomblets), in the same order as the world's ticks, the wind pushing it as the
// world's rule has it.
// World units; velocities in launch units (x advances 15 times, y 8 times the velocity per second).
#include "game/world/ShotKind.h"

class Ground;
class Projectile;

class FlightSimulator {
public:
    static constexpr float maxSeconds = 15.0f; // flights longer than this count as lost

    struct Launch {
        float x, y;              // where the shot is, world units
        float vx, vy;            // its velocity, launch units
        float ay;                // vertical acceleration, launch units per second squared
        float wind = 0;          // the world's wind (World::wind), taken to blow unchanged through the flight
        int kind = OrdinaryShot; // a ShotKind
        bool bounced = false;    // a bouncing rocket that has bounced already
    };
    struct Outcome {
        bool hit = false;    // touched the target as the game's hit test has it (a bomblet of it did)
        bool landed = false; // sank below the ground (y is then the ground height)
        float x = 0, y = 0;  // where the flight ended (the bomblet's that hit, or that landed nearest)
        float seconds = 0;   // how long it flew
    };

    explicit FlightSimulator(const Ground& ground) : ground(ground) {}

    // Flies the shot in steps of dt seconds (dt > 0) against a target standing with its feet at
    // (targetX, targetY); neither hit nor landed after maxSeconds.
    Outcome fly(const Launch& launch, float targetX, float targetY, float dt) const;

private:
    // The shot after `step` steps of flight: met by the world's rules, then flown on.
    Outcome follow(Projectile shot, int step, float targetX, float targetY, float dt) const;
    Outcome scatter(const Projectile& cluster, int step, float targetX, float targetY, float dt) const;

    const Ground& ground;
};
