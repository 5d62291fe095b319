#pragma once
// The game with its parts open to the tests, the world's state under the names the rules give it,
// and ways to press its keys and choose menu items as a person would. It plays at this machine
// (LocalPlay), and every input fed to the world from here passes feeding() first.
#include "game/app/GameApp.h"

#include "game/DuelView.h"
#include "game/gui/Gui.h"
#include "game/play/LocalPlay.h"

#include <SDL_keysym.h>
#include <vector>

class OpenGame : public GameApp {
public:
    using GameApp::announcer;
    using GameApp::configFile;
    using GameApp::controls;
    using GameApp::creditsShown;
    using GameApp::effects;
    using GameApp::howToPlayShown;
    using GameApp::onInit;
    using GameApp::onShutdown;
    using GameApp::runFrame;
    using GameApp::scene;
    using GameApp::settingsShown;
    using GameApp::sound;
    using GameApp::stage;
    using GameApp::terrain;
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

    // An input from this machine on its way to the world; false keeps it from the world.
    virtual bool feeding(const WorldInput&) { return true; }

    void press(SDLKey sym, SDLMod mod = KMOD_NONE); // with the modifier keys held in mod
    void release(SDLKey sym, SDLMod mod = KMOD_NONE);
    void tap(SDLKey sym);
    void choose(int item); // a main menu item, as if chosen with return
    void frames(int count, double seconds = frameSeconds);
    void ticks(int count); // world ticks alone, no drawing
    void runTick() { ticks(1); }
    void feedMap(const std::string& mapText) { driver->feedMap(mapText); }
    // The computers of play at this machine: `count` (0 none, 1 red, 2 both) at `skill`.
    void seatComputers(int count, int skill) { here().computers().seat(count, skill); }
    std::vector<ComputerPlayer>& computers() { return here().computers().seated(); }
    DuelView viewOfDuel() const { return DuelView::of(world); }
    Gui& theGui() { return *gui; }
    bool menuShown() const { return gui->getMainMenu()->visible; }
    // The last round's winner; nullptr before the first.
    Player* winner() { return world.winner < 0 ? nullptr : &world.players[world.winner]; }
    // A shot or bonus put on the field by hand.
    Projectile& addProjectile(int owner, float x, float y, float vx = 0, float vy = 0);
    Bonus& addBonus(int kind, float x, float y);
    void flattenGround(float height); // every sample at `height`

protected:
    std::unique_ptr<WorldDriver> localPlay() override;
    LocalPlay& here() const { return static_cast<LocalPlay&>(*driver); } // the driver: play here
};
