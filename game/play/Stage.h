#pragma once
// The world being played and the one path by which its changes are seen: every input, map and
// tick applied through it is recorded (when a recorder is given) and its events shown at once
// (effects, sounds, words; EventShow), so that what a driver applies looks the same whoever
// drives. It neither reads input nor draws; it decides nothing of play (the World does).
#include "game/world/World.h"

#include <cstdint>
#include <string>

class Announcer;
class ComputerSeats;
class EventShow;
class ReplayRecorder;

class Stage {
public:
    Stage(World& world, EventShow& show, Announcer& announcer);

    World& world() { return played; }
    const World& world() const { return played; }
    Announcer& announcer() { return words; }

    // The recorder that keeps the session from now on, or none (nullptr).
    void record(ReplayRecorder* recorder) { recording = recorder; }
    // A fresh world with this seed and rules, its ammunition shown, its recording started and the
    // score at 0 - 0.
    void startSession(uint64_t seed, const WorldRules& rules);
    // A session of play at this machine: startSession with a seed from the clock and config.ini's
    // rules, kept by `recorder`, and config.ini's computer players seated in `seats`.
    void startSessionHere(ReplayRecorder& recorder, ComputerSeats& seats);

    void apply(const WorldInput& input); // recorded, applied and shown now
    void applyMap(const std::string& mapText);
    void tick(); // one tick of the world, its events shown
    // One tick whose events only the score and the ammunition counters follow (a replay's rounds
    // before the one shown, a spectator's catching up).
    void tickUnseen();
    // The world's events since the last call: shown, and the session written as a replay when a
    // round is won and config.ini asks for it.
    void showEvents();

private:
    void writeReplay(int winnerIndex);

    World& played;
    EventShow& show;
    Announcer& words;
    ReplayRecorder* recording = nullptr;
};
