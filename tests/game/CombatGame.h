#pragma once
// The duel's combat driven through the game's own hooks: one game per test program, initialised
// with a real GL window, the real data files and sound on SDL's dummy driver, played frame by
// frame with a fixed frame time on flat ground. Shared by the combat, bonus and HUD tests.
#include "OpenGame.h"

#include "game/gui/Gui.h"
#include "game/world/EffectsManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class CombatGame : public OpenGame {
public:
    void holdAndRelease(SDLKey sym, int frameCount); // a fire key charges for that many frames
};

class CombatTest : public ::testing::Test {
protected:
    static constexpr float groundHeight = 2.0f;
    static CombatGame* game;

    // A rocket round on flat ground with no key held, both players landed, no shot or bonus
    // on the field and no sound playing.
    void SetUp() override;

    static Player& blue() { return game->players[0]; }
    static Player& red() { return game->players[1]; }
    static EffectsManager& effects() { return *game->effects; }
    // The samples started since the last silence(), by file name, in the order they were
    // started (whether or not they still sound: a loaded machine may already have played them).
    static std::vector<std::string> soundsStarted();
    static void silence(); // stops every channel and forgets what was started
    // The whole window as RGBA rows from the bottom up.
    static std::vector<unsigned char> readScreen();

private:
    static constexpr int longestEffectSeconds = 40; // longer than any mark lasts (blood: 33 s)
    static void startGame();
    static void letEarlierEffectsDieOut();
    static bool playersSlot(int slot); // an effects slot of a player's smoke or burst
    static int startsBeforeSilence;
};
