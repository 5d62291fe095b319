#pragma once
// The players the computer plays. Before every tick each looks at the duel and may press or
// release one of its own keys, which comes out as a person's key would (KeyBindings), so that the
// world's rules apply to it alike: the same ticks at any frame rate. It applies nothing itself:
// the driver decides where the keys go.
#include "game/ComputerPlayer.h"
#include "game/world/World.h"

#include <vector>

class ComputerSeats {
public:
    static const int maxInputs = 2; // one key change per computer and tick

    // `count` players (0 none, 1 red, 2 both) at skill 1..3, in player order; none before.
    void seat(int count, int skill);
    void seatPlayer(int player, int skill); // the computer plays this one player too
    void clear() { players.clear(); }

    // Each computer's look at `world` before its next tick; each key change it makes goes to `apply`.
    template <typename Apply> void play(const World& world, Apply apply) {
        WorldInput inputs[maxInputs];
        const int count = think(world, inputs);
        for (int i = 0; i < count; ++i)
            apply(inputs[i]);
    }

    // The computers seated, in the order they think (open to tests that seat their own).
    std::vector<ComputerPlayer>& seated() { return players; }

private:
    int think(const World& world, WorldInput out[maxInputs]); // the key changes, to out; how many

    std::vector<ComputerPlayer> players;
};
