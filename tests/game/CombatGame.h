#pragma once
// The duel's combat driven through the game's own hooks: one game per test program, initialised
// with a real GL window, the real data files and sound on SDL's dummy driver, played frame by
// frame with a fixed frame time on flat ground. Shared by the combat, bonus and HUD tests.
#include "game/GameApp.h"

#include "game/gui/Gui.h"
#include "game/world/EffectsManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The game with its state and hooks open to the tests, and ways to press its keys.
class CombatGame : public GameApp {
public:
    using GameApp::aimDown;
    using GameApp::aimUp;
    using GameApp::bonuses;
    using GameApp::drawHud;
    using GameApp::effects;
    using GameApp::fire;
    using GameApp::fireHeld;
    using GameApp::lastKind;
    using GameApp::lastSpawnTime;
    using GameApp::logoClock;
    using GameApp::moveLeft;
    using GameApp::moveRight;
    using GameApp::onInit;
    using GameApp::paused;
    using GameApp::players;
    using GameApp::playTime;
    using GameApp::projectileGravity;
    using GameApp::projectiles;
    using GameApp::runFrame;
    using GameApp::sound;
    using GameApp::speech;
    using GameApp::state;
    using GameApp::terrain;
    using GameApp::trySpawnBonus;

    enum MenuItem { Bombs, Rockets };

    void press(SDLKey sym);
    void release(SDLKey sym);
    void tap(SDLKey sym);
    void holdAndRelease(SDLKey sym, int frameCount); // a fire key charges for that many frames
    void choose(int item);                           // a main menu item, as if chosen with return
    void frames(int count, double seconds = frameSeconds);
    Gui& theGui() { return *gui; }

    // A shot or bonus put on the field by hand (the game owns it).
    Projectile& addProjectile(int owner, float x, float y, float vx = 0, float vy = 0);
    Bonus& addBonus(int kind, float x, float y);

    static constexpr double frameSeconds = 0.05;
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
    static void startGame();
    static int startsBeforeSilence;
};
