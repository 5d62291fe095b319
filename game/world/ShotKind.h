#pragma once
// What a shot is beyond its round's bomb or rocket. The three specials are what crates hold: a
// player who takes one fires it as the next shot. Bomblets are the cluster bomb's pieces, never held.
#include <cstdint>

enum ShotKind : uint8_t {
    OrdinaryShot,   // the round's bomb or rocket
    ClusterBomb,    // a bomb that bursts into bomblets at the top of its arc
    DirtBomb,       // a bomb that raises a heap of ground where it lands and costs no health
    BouncingRocket, // a rocket that bounces off the ground once before it explodes
    Bomblet,        // one of a cluster bomb's five small bombs
    shotKindCount
};
const int firstSpecial = ClusterBomb, specialCount = 3; // ClusterBomb, DirtBomb, BouncingRocket

inline bool isSpecial(int kind) {
    return kind >= firstSpecial && kind < firstSpecial + specialCount;
}
