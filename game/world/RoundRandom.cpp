/*
 * Steps a 64-bit state by a constant and scrambles a copy of it into each output.
 */
#include "game/world/RoundRandom.h"

uint32_t RoundRandom::next() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

int RoundRandom::below(int n) {
    // Without a positive n the state does not advance.
    return n > 0 ? int(next() % uint32_t(n)) : 0;
}
