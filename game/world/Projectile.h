#pragma once
// A rocket or a bomb in flight. The two differ only in the vertical acceleration the game gives a
// new shot. The velocity is in launch units: a second of flight moves x by 15 and y by 8 times
// the velocity, so a full-power shot (speed 1) leaves at up to 15 units/s across and 8 upwards.
// update() holds the flight rule and makes no GL call; draw() draws.
#include "game/world/ShotKind.h"

#include <cstdint>

class Projectile {
public:
    static constexpr float horizontalScale = 15; // world units per second per launch unit, x
    static constexpr float verticalScale = 8;    // the same for y

    static constexpr float defaultRadius = 0.3f;

    // At the origin, at rest, owned by nobody, without a trail.
    Projectile() = default;
    virtual ~Projectile() = default;

    // One step of dt seconds: the velocity changes first, then the position moves with it.
    void update(float dt);
    // A red additive circle 0.4 units across, turned along the flight, at `between` (0..1) of
    // the way from the last tick's place to this one's; a special its own sprite, a bomblet a
    // small orange circle. Leaves blending on. The first draw of each look in the run loads its
    // sprite, which all projectiles share (GL context current).
    virtual void draw(float between = 1);

    float x = 0, y = 0;                 // world units
    float previousX = 0, previousY = 0; // before the last tick
    float vx = 0, vy = 0;               // launch units per second
    float radius = defaultRadius;       // world units; the hit test adds the player's 0.2
    struct Acceleration {
        float x, y;
    } acceleration = {0, 0};     // launch units per second squared
    int trailId = -1;            // the game's effects slot of the trail (drawing only); -1: none
    int owner = -1;              // index of the player who fired it; -1 until fired
    uint32_t serial = 0;         // the world's number for it, 1 up in firing order; 0 until fired
    uint8_t kind = OrdinaryShot; // a ShotKind
    bool bounced = false;        // a bouncing rocket that has bounced once

private:
    void drawCircle(float half, float r, float g, float b) const;
};
