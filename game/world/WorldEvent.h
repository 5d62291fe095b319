#pragma once
// Something that happened in the world during an input or a tick, reported so that the game can
// turn it into effects, sounds and messages (the world itself draws and plays nothing).
#include <cstdint>

struct WorldEvent {
    enum Kind : uint8_t {
        ShotFired,    // player fired from feet at (x, y); shot: the projectile's serial
        PlayerHit,    // player was hit standing at (x, y); trailId: the shot's trail
        ShotLanded,   // a shot exploded on the ground at (x, y) (a dirt bomb: raised its heap)
        PlayerLanded, // player came down on the ground
        Jumped,       // player jumped by a double tap, or the winner hopped
        BonusTaken,   // player took a bonus of kind `value` (a BonusKind)
        RoundStarted, // value: the RoundMode
        RoundWon,     // player: the winner
        MapChanged,   // the ground was replaced from a map's text
        SuddenDeath,  // the round's sudden death began
        AmmoRefilled, // sudden death gave player, out of shots, one shot back
        ShotBurst,    // a cluster bomb burst at (x, y); shot: its first bomblet's serial (the
                      // five run on from it); trailId: the cluster's trail
        ShotBounced,  // a bouncing rocket bounced off the ground at (x, y)
    };
    uint8_t kind = ShotFired;
    int8_t player = -1;
    int8_t value = 0;
    float x = 0, y = 0;
    uint32_t shot = 0;
    int trailId = -1;    // the shot's trail, where a shot ended
    uint8_t special = 0; // the ShotKind of the shot (ShotFired, PlayerHit, ShotLanded) or of the
                         // crate's special (BonusTaken)
};
