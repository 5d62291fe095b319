#pragma once
// A recorded session of play: everything the world needs to play it again to the last bit (the
// game's version, the seed, the rules, every map text and every input with the tick before which
// it was applied), where it ends and what the live game saw there. The file format is in
// docs/replay-format.md; decodeReplay reads it from untrusted bytes with every field checked.
#include "game/world/World.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ReplayEntry {
    uint64_t tick = 0;   // applied after this many ticks (before tick number tick + 1)
    bool isMap = false;  // a map text rather than an input
    WorldInput input;    // when not isMap
    std::string mapText; // when isMap
};

struct Replay {
    // Version 1 holds the health rules only; 2 also wind, craters and sudden death; 3 also
    // specials. A replay is written in the first version that holds its rules, so a replay of
    // the classic rules is version 1, which every game reads.
    static const uint16_t firstFormatVersion = 1, secondFormatVersion = 2, formatVersion = 3;
    static const size_t maxMapBytes = 64 * 1024;         // a map file is a few hundred bytes
    static const uint64_t maxTicks = 120ull * 3600 * 24; // a day of play
    static const size_t maxGameVersionBytes = 64;
    static constexpr const char* thisGameVersion = "0.2"; // written into every replay

    std::string gameVersion;
    uint64_t seed = 0;
    WorldRules rules;
    uint64_t endTick = 0;             // the session ends after this tick
    int winner = -1;                  // the live game's winner of the last round (-1: none)
    uint64_t finalHash = 0;           // the live game's World::stateHash() after endTick
    std::vector<ReplayEntry> entries; // in order, ticks never decreasing, none after endTick
};

enum class ReplayStatus { Ok, Truncated, OtherVersion, Corrupt };

// The checksum a file ends with (FNV-1a, 64 bits) of the `size` bytes before it.
uint64_t replayChecksum(const uint8_t* data, size_t size);
// The file's bytes; little-endian, with a checksum at the end.
std::vector<uint8_t> encodeReplay(const Replay& replay);
// Reads a replay from `size` bytes at `data`. Anything but Ok leaves `out` unspecified and puts a
// one-line reason (English, for the terminal) into `why`.
ReplayStatus decodeReplay(const uint8_t* data, size_t size, Replay& out, std::string& why);
