#pragma once
// Plays replays without a window: the world alone, as fast as the machine allows.
#include "game/replay/Replay.h"

// Plays `replay` in `world` (freshly built with the replay's seed and rules) up to its end tick,
// applying every entry before the tick it belongs to.
void playReplay(const Replay& replay, World& world);
// Applies the entries from `next` on that belong before the world's next tick; returns the index
// of the first entry left.
size_t applyDueEntries(const Replay& replay, size_t next, World& world);

// `zapra --replay FILE --check`: reads, plays and reports the replay on standard output (a line of
// its rules as config.ini names them, then winner, ticks, state hash). Returns the exit code: 0 when played to the end the live game recorded
// (winner, ticks and hash alike), 1 when any of the three differs (the recorded three follow),
// 2 with a message on standard error when the file is missing, unreadable, truncated, of another
// version or corrupt.
int checkReplayFile(const char* path);

// Reads and decodes a replay file; false with a one-line message on standard error.
bool loadReplayFile(const char* path, Replay& replay);
