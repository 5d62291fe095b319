#pragma once
// What a computer player sees of the duel before a tick: both players, the ground, the mode, the
// round state and what flies or lies on the field. Filled by the game, read by ComputerPlayer;
// fixed-size, so building one each frame allocates nothing.
class Player;
class Ground;
class World;

struct DuelView {
    static constexpr int maxShots = 16;  // projectiles beyond these are not seen
    static constexpr int maxBonuses = 8; // bonuses beyond these are not seen

    struct Shot {
        float x, y;   // world units
        float vx, vy; // launch units (x advances 15 times, y 8 times this per second)
        float ay;     // vertical acceleration, launch units per second squared
        int owner;    // index of the player who fired it
        int kind;     // a ShotKind
        bool bounced; // a bouncing rocket that has bounced
    };
    struct Pickup {
        float x, y;  // centre, world units
        int kind;    // a BonusKind: 0 health, 1 ammunition, 2 a crate
        int special; // a crate's ShotKind
    };

    const Player* players[2] = {}; // 0 blue, 1 red
    const Ground* ground = nullptr;
    float projectileGravity = 0;   // given to new shots: -0.9 bombs, -0.1 rockets
    float wind = 0;                // World::wind now (0 without the wind rule)
    bool playing = false;          // a round is being played (the main menu may be open)
    bool roundRunning = false;     // playing and the main menu is closed
    bool roundOver = false;        // the last round has been decided
    int winner = -1;               // index of the last round's winner, -1 before any
    double playTime = 0;           // seconds, as the game counts it (only while not paused)
    double lastAimUpPress[2] = {}; // playTime of each player's last aim-up press (double taps)
    Shot shots[maxShots] = {};
    int shotCount = 0;
    Pickup bonuses[maxBonuses] = {};
    int bonusCount = 0;

    static DuelView of(const World& world); // what is to be seen of the world now
};
