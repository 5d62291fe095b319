#pragma once
// Watching a recorded session (zapra --replay FILE): the recording alone drives the world, tick by
// tick, with the same rules as live play (applyDueEntries). It plays unseen to the start of the
// session's last round, counting the rounds won before it, then shows that round at its own pace.
// Keys and pads play no part; nothing is recorded.
#include "game/play/WorldDriver.h"
#include "game/replay/Replay.h"

#include <cstddef>

class PlayHost;
class Stage;

class ReplayWatch : public WorldDriver {
public:
    // `replay` must outlive the driver.
    ReplayWatch(Stage& stage, PlayHost& host, const Replay& replay);

    // The recording's world, played unseen to the start of its last round and its first tick
    // shown, the menu put away and the message bar telling how to leave.
    void begin() override;
    void feed(const WorldInput&) override {} // the recording's inputs only
    void feedMap(const std::string&) override {}
    void runFrame(int ticksDue) override;
    bool takesPlayers() const override { return false; }

    size_t nextEntry() const { return next; } // the cursor: the first of the entries not yet applied

private:
    void feedDueEntries(); // those that belong before the next tick; a map is shown as well

    Stage& stage;
    PlayHost& host;
    const Replay& replay;
    size_t next = 0;
};
