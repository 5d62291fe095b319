#pragma once
// A round the computer plays against itself in a world without a window, recorded as a replay
// as the game would record it: for benchmarks, tests and sample files.
#include "game/replay/Replay.h"

// Plays a round of `mode` on the map given by its text, both players played by the computer at
// `skill`, from a world seeded with `seed` under `rules`, until it is won or `tickLimit` ticks
// have run.
Replay recordComputerRound(uint64_t seed, const std::string& mapText, RoundMode mode, int skill,
                           uint64_t tickLimit, const WorldRules& rules = WorldRules());
