#pragma once
// The one source of chance in the rules of play (where a bonus falls, its first kind, the winner's
// hops): a small generator (SplitMix64) whose whole state is one number, so that a round can be
// replayed, sent over the network and hashed. The same seed gives the same numbers on every machine.
#include <cstdint>

class RoundRandom {
public:
    explicit RoundRandom(uint64_t seed = 0) : state(seed) {}

    uint32_t next();  // the next number, uniform over 0..2^32-1
    int below(int n); // uniform over 0..n-1 for n > 0; 0 for n <= 0
    uint64_t stateValue() const { return state; }

private:
    uint64_t state;
};
