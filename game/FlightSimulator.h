#pragma once
// The game's projectile flight replayed without drawing, so the computer can try a shot before
// taking it: the same integration in steps of the frame time, the same test against the
// target's feet and then against the ground, in the same order as the game's playing frames, the
// wind pushing it as the world's rule has it.
// World units; velocities in launch units (x advances 15 times, y 8 times the velocity per second).
class Ground;

class FlightSimulator {
public:
    static constexpr float maxSeconds = 15.0f; // flights longer than this count as lost

    struct Launch {
        float x, y;     // where the shot is, world units
        float vx, vy;   // its velocity, launch units
        float ay;       // vertical acceleration, launch units per second squared
        float wind = 0; // the world's wind (World::wind), taken to blow unchanged through the flight
    };
    struct Outcome {
        bool hit = false;    // touched the target as the game's hit test has it
        bool landed = false; // sank below the ground (y is then the ground height)
        float x = 0, y = 0;  // where the flight ended
        float seconds = 0;   // how long it flew
    };

    explicit FlightSimulator(const Ground& ground) : ground(ground) {}

    // Flies the shot in steps of dt seconds (dt > 0) against a target standing with its feet at
    // (targetX, targetY); neither hit nor landed after maxSeconds.
    Outcome fly(const Launch& launch, float targetX, float targetY, float dt) const;

private:
    const Ground& ground;
};
