#pragma once
// A health or ammunition bonus on the field: it appears in the air, rises a little, falls onto
// the ground and hops every 6 seconds until a player takes it. Positions in world units (0..20),
// times in seconds. With the specials rule a third kind, a crate, holds a special shot.
// update() and landOn() hold the rules and make no GL call; draw() draws.
enum BonusKind { Health = 0, Ammo = 1, SpecialCrate = 2 };

class Bonus {
public:
    static constexpr float gravity = 10.0f;   // units per second squared while falling
    static constexpr float hopSpeed = 2.0f;   // units per second upwards, at birth and at each hop
    static constexpr double hopSeconds = 6.0; // between hops
    static constexpr float halfSize = 0.2f;   // the drawn square is 0.4 units wide

    // A new bonus of `kind` (a BonusKind) centred on (x, y), starting to rise; a crate holds
    // `special` (a ShotKind).
    Bonus(int kind, float x, float y, int special = 0);

    // One frame of dt seconds: flight while falling (position first), then the hop clock.
    void update(float dt);
    // Lands on ground at height `ground` when it lies below it; a landed bonus is lifted onto a
    // ground raised under it and drops again onto a ground lowered under it.
    void landOn(float ground);
    // The kind's picture (a crate's shows its special) on a 0.4 x 0.4 square centred on the bonus,
    // `between` (0..1) of the way from the last tick's height to this one's; blending off. The first
    // draw of each picture in the run loads it for all bonuses (GL context current).
    void draw(float between = 1) const;

    int kind;            // a BonusKind
    int special;         // SpecialCrate: the ShotKind it holds; otherwise 0
    float x, y;          // the centre, world units
    float previousY;     // before the last tick
    bool falling = true; // in the air
    float vy = hopSpeed; // units per second, upwards positive
    double age = 0;      // seconds since it appeared or last hopped
};
