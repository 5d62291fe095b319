#pragma once
// The duel: loads everything at start-up, maps both players' keys on the one keyboard, reacts to
// the main menu, runs the round state machine and calls every game object in a fixed order each
// frame. World frame: x 0..20 left to right, y 0..20 bottom to top (set up by the program entry).
// Player 0 is blue and starts on the left, player 1 red on the right.
#include "engine/app/BaseApp.h"
#include "engine/resources/Texture.h"
#include "game/ComputerPlayer.h"
#include "game/FrameClock.h"
#include "game/Screenshot.h"
#include "game/audio/SoundSystem.h"
#include "game/gui/GuiListener.h"
#include "game/world/Bonus.h"
#include "game/world/Player.h"
#include "game/world/Projectile.h"

#include <memory>
#include <string>
#include <vector>

class EffectsManager;
class Gui;
class Terrain;

enum GameState { Idle = 0, Playing = 3, RoundOver = 4 };

class GameApp : public BaseApp, public GuiListener {
public:
    static const int textSize = 256; // speech lines and messages: at most 255 characters
    static const int hudTextureCount = 7;
    // The message bar's words when the m key silences the game and when it brings the sound back.
    static constexpr const char* mutedText = "ses kapali (m: ac)";
    static constexpr const char* unmutedText = "ses acik (m: kapat)";

    // Layers of the frame, each drawn only while its bit is set in drawnLayers (all are by
    // default); the benchmark leaves some out to find what each costs. The rules run the same.
    enum DrawLayer : unsigned {
        BackgroundLayer = 1, // sky, ground and decorations
        PlayersLayer = 2,
        EffectsLayer = 4,
        ShotsLayer = 8,
        BonusesLayer = 16,
        HudLayer = 32,
        GuiLayer = 64,
    };

    // Acts on the main menu's events only: a click sound for each, the six items on return.
    void onGuiEvent(const GuiEvent& event) override;

protected:
    void onPreVideo() override; // asks for a stencil buffer
    // Loads terrain, players, HUD images, GUI, quotes and sound (exit code 1 when the sound
    // cannot start), then pauses behind the open main menu.
    void onInit() override;
    void onShutdown() override; // closes the sound; harmless when called twice
    void onKeyDown(const SDL_keysym& key) override;
    void onKeyUp(const SDL_keysym& key) override;
    void onFrame() override; // measures the frame time, then runFrame()

    // One frame lasting `seconds`, drawn into the current GL context: scene, players, round
    // logic (while playing and not paused), the winner's hops, the GUI layer.
    void runFrame(double seconds);
    // The rules of a playing frame: walking, aiming, charging, the round-end test.
    void playRound();
    // The round-over frame: the winner hops about at random, the loser comes down and stays down.
    void hopWinner();

    // Resets and places both players (they hop in from the edges) and unpauses.
    void startRound();
    // The menu's mode items: the projectiles' gravity, a new round, the buzzer and the quotes.
    void startRoundFromMenu(float gravity);
    void changeMap(); // the next map; players keep their x and stand on the new ground

    // Walks player p by 3 dx world units, clamped to [0.05, 19.99], landing it when it falls
    // below the ground; then turns it to face the opponent (mirroring its aim).
    void movePlayer(Player& p, float dx);
    // Turns the barrel upwards (+1) or downwards (-1) at 200 degrees per second of frameTime.
    void aimPlayer(Player& p, int direction);
    // True when player i's released fire key launches a shot: ammunition left, cooldown over,
    // game not paused.
    bool mayFire(int i) const;
    // Launches a shot from above p's feet along the unit direction (dirX, dirY) with p's power
    // and the mode's gravity; starts p's cooldown, takes one shot of ammunition, shows both
    // counters, opens a trail and sounds.
    void fire(Player& p, float dirX, float dirY);
    // A bonus of the other kind 3 units above a random point of the ground, once 25 seconds of
    // play time have passed since the last one; otherwise nothing.
    void trySpawnBonus();
    // The HUD's world layer: both corner panels with life bars and ammo icons, and the logo
    // while the main menu is up. Leaves blending off and the modelview matrix as found.
    void drawHud();

    // Messages: the message bar (printf-style, cut at 255 characters) and the speech lines.
    void announce(const char* format, ...);
    void say(int index, const char* text); // index 0 blue, 1 red; cut at 255 characters
    void loadQuotes();                     // data/quotes.txt, once
    void pickQuotes();                     // both lines from random quotes; unchanged with none

    // Lets the computer play `count` players (0 none, 1 red, 2 both) at skill 1..3.
    void seatComputers(int count, int skill);
    // Each computer player sees the duel and may press or release one of its own keys, through
    // onKeyDown and onKeyUp as a person would. Called at the start of every frame.
    void letComputersPlay();
    DuelView viewOfDuel() const; // what a computer player sees of the duel now

    FrameClock frameClock;
    Terrain* terrain = nullptr;        // the process-wide terrain, from onInit on
    EffectsManager* effects = nullptr; // the process-wide effects manager, from onInit on
    Gui* gui = nullptr;                // the process-wide GUI, from onInit on
    SoundSystem sound;
    Player players[2];                                    // 0 blue, 1 red
    Player* winner = nullptr;                             // of the last finished round
    std::vector<std::unique_ptr<Projectile>> projectiles; // in flight, in firing order
    std::vector<std::unique_ptr<Bonus>> bonuses;          // on the field, in order of appearance
    int state = Idle;                                     // a GameState
    double playTime = 0;                                  // seconds of frames that ran while not paused
    double frameTime = 0;                                 // seconds, the current frame's
    std::unique_ptr<Texture> hudTextures[hudTextureCount];
    bool moveLeft[2] = {}, moveRight[2] = {}, aimUp[2] = {}, aimDown[2] = {}, fireHeld[2] = {};
    double lastAimUpPress[2] = {}; // playTime of each player's last aim-up press
    char speech[2][textSize] = {};
    std::vector<std::string> quotes;

    bool paused = false;         // the main menu is open: play time and players stand still
    float projectileGravity = 0; // units per second squared given to new shots: -0.9 bombs, -0.1 rockets
    bool howToPlayShown = false;
    bool creditsShown = false;
    int editIndex = 0;                     // height sample of the keypad editor, 0..20
    int debugAnimation = 0;                // next animation the '3' key gives the blue model
    double lastSpawnTime = 0;              // playTime of the last bonus; never reset
    int lastKind = -1;                     // BonusKind of the last bonus; -1 before the first
    float logoClock = 0;                   // seconds of frames drawn, for the logo's pulse
    std::vector<ComputerPlayer> computers; // the players the computer plays (config.ini cpu_players)
    Screenshot screenshot;                 // F12: saved once the frame is drawn

    unsigned drawnLayers = ~0u; // DrawLayer bits

private:
    void loadHudTextures();
    void buildGui();
    void closePanels();
    void toggleMainMenu();
    void toggleMute();
    void pressAimUp(int i);
    void releaseFire(int i);
    void editHeight(float delta);
    void stepDebugAnimation();
    void walk(int i);
    void aim(int i);
    void charge(int i);
    void endRoundIfDecided();
    void drawBackground();
    void drawOverlay();
    void flyProjectiles(float dt);
    void moveBonuses(float dt);
    void testProjectiles();
    bool strike(Projectile& shot);
    void hitPlayer(Player& target, const Projectile& shot);
    void explodeOnGround(Projectile& shot, float ground);
    void pickUpBonuses();
    void giveBonus(Player& p, const Bonus& bonus);
    void drawCornerPanel(int k); // player k's, at the bottom left of the current frame
    void drawLogo();
};
