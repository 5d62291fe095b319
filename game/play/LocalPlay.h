#pragma once
// Play at this machine: both players at the one keyboard and its pads, either or both of them
// played by the computer as config.ini asks (cpu_players). Every input goes to the world at once,
// recorded, so the session can be written as a replay when a round ends.
#include "game/play/ComputerSeats.h"
#include "game/play/WorldDriver.h"
#include "game/replay/ReplayRecorder.h"

class PlayHost;
class Stage;

class LocalPlay : public WorldDriver {
public:
    LocalPlay(Stage& stage, PlayHost& host);

    // A world seeded from the clock with config.ini's rules, this machine's map, the computers seated.
    void begin() override;
    void feed(const WorldInput& input) override; // recorded, applied and shown now
    void feedMap(const std::string& mapText) override;
    void runFrame(int ticksDue) override;
    bool followsSettings() const override { return true; }
    // One tick: the computers' keys for it (fed as a person's), then the world's tick.
    void runTick();

    ComputerSeats& computers() { return seats; }

private:
    Stage& stage;
    PlayHost& host;
    ReplayRecorder recorder;
    ComputerSeats seats;
};
