#pragma once
// Keeps the session of play as it happens (the world's seed and rules, every map text and input
// with its tick) and writes it as a replay file when a round ends. Appending grows a list at the
// rate of play only.
#include "game/replay/Replay.h"

#include <string>

class ReplayRecorder {
public:
    // Starts a new session for a world with this seed and rules; forgets any earlier one.
    void start(const std::string& gameVersion, uint64_t seed, const WorldRules& rules);
    void recordInput(uint64_t tick, const WorldInput& input);
    void recordMap(uint64_t tick, const std::string& mapText);
    // The session so far, ending after tick `endTick` with the live game's winner and state hash.
    const Replay& finish(uint64_t endTick, int winner, uint64_t finalHash);
    // Writes the finished session to folder/zapra-YYYYMMDD-HHMMSS.zrp (a suffix when taken),
    // creating the folder. Returns the path, or "" with a message on standard error.
    std::string write(const std::string& folder) const;

    const Replay& session() const { return replay; }

private:
    Replay replay;
};
