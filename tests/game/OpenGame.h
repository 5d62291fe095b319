#pragma once
// The game with its world and hooks open to the tests, the world's state under the names the
// rules give it, and ways to press its keys and choose menu items as a person would.
#include "game/GameApp.h"

#include "game/gui/Gui.h"

#include <SDL_keysym.h>

class OpenGame : public GameApp {
public:
    using GameApp::changeMap;
    using GameApp::computers;
    using GameApp::creditsShown;
    using GameApp::debugAnimation;
    using GameApp::drawHud;
    using GameApp::duel;
    using GameApp::editIndex;
    using GameApp::effects;
    using GameApp::feedMap;
    using GameApp::howToPlayShown;
    using GameApp::language;
    using GameApp::loadQuotes;
    using GameApp::logoClock;
    using GameApp::onInit;
    using GameApp::onShutdown;
    using GameApp::pickQuotes;
    using GameApp::quotes;
    using GameApp::runFrame;
    using GameApp::runTick;
    using GameApp::say;
    using GameApp::score;
    using GameApp::seatComputers;
    using GameApp::sound;
    using GameApp::speech;
    using GameApp::startDuel;
    using GameApp::terrain;
    using GameApp::viewOfDuel;
    using GameApp::world;

    enum MenuItem { Bombs, Rockets, ChangeMap, HowToPlay, Credits, Exit };
    static constexpr double frameSeconds = 0.05; // six ticks

    Player (&players)[2] = world.players;
    Ground& ground = world.ground;
    std::vector<Projectile>& projectiles = world.projectiles;
    std::vector<Bonus>& bonuses = world.bonuses;
    int& state = world.state;
    double& playTime = world.playTime;
    bool& paused = world.paused;
    float& projectileGravity = world.projectileGravity;
    bool (&moveLeft)[2] = world.moveLeft;
    bool (&moveRight)[2] = world.moveRight;
    bool (&aimUp)[2] = world.aimUp;
    bool (&aimDown)[2] = world.aimDown;
    bool (&fireHeld)[2] = world.fireHeld;
    double (&lastAimUpPress)[2] = world.lastAimUpPress;
    double& lastSpawnTime = world.lastSpawnTime;
    int& lastKind = world.lastKind;

    void press(SDLKey sym, SDLMod mod = KMOD_NONE); // with the modifier keys held in mod
    void release(SDLKey sym, SDLMod mod = KMOD_NONE);
    void tap(SDLKey sym);
    void choose(int item); // a main menu item, as if chosen with return
    void frames(int count, double seconds = frameSeconds);
    void ticks(int count); // world ticks alone, no drawing
    Gui& theGui() { return *gui; }
    bool menuShown() const { return gui->getMainMenu()->visible; }
    // The last round's winner; nullptr before the first.
    Player* winner() { return world.winner < 0 ? nullptr : &world.players[world.winner]; }
    // A shot or bonus put on the field by hand.
    Projectile& addProjectile(int owner, float x, float y, float vx = 0, float vy = 0);
    Bonus& addBonus(int kind, float x, float y);
    void flattenGround(float height); // every sample at `height`
};
