#pragma once
// The duel: loads everything at start-up, maps both players' keys on the one keyboard, reacts to
// the main menu, runs the round state machine and calls every game object in a fixed order each
// frame. World frame: x 0..20 left to right, y 0..20 bottom to top (set up by the program entry).
// Player 0 is blue and starts on the left, player 1 red on the right.
#include "engine/app/BaseApp.h"
#include "engine/resources/Texture.h"
#include "game/ComputerPlayer.h"
#include "game/FrameClock.h"
#include "game/MatchScore.h"
#include "game/PadDevices.h"
#include "game/PadTranslator.h"
#include "game/Screenshot.h"
#include "game/Texts.h"
#include "game/TickPacer.h"
#include "game/audio/SoundSystem.h"
#include "game/gui/GuiListener.h"
#include "game/net/DuelWorld.h"
#include "game/net/NetDuel.h"
#include "game/replay/ReplayRecorder.h"
#include "game/world/World.h"

#include <memory>
#include <string>
#include <vector>

class EffectsManager;
class Gui;
class Terrain;

class GameApp : public BaseApp, public GuiListener, protected DuelWorld {
public:
    static const int textSize = 256; // speech lines and messages: at most 255 characters
    static const int hudTextureCount = 7;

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
    // Shows a recorded session instead of taking keys: it plays to the start of its last round
    // unseen, then shows that round at its own pace; Escape leaves. Call before run().
    void watchReplay(const Replay& replay);

protected:
    void onPreVideo() override; // asks for a stencil buffer
    // Loads terrain, players, HUD images, GUI, quotes and sound (exit code 1 when the sound
    // cannot start), then pauses behind the open main menu.
    void onInit() override;
    void onShutdown() override; // closes the sound; harmless when called twice
    void onKeyDown(const SDL_keysym& key) override;
    void onKeyUp(const SDL_keysym& key) override;
    // Gamepads: their events become their players' keys and the menu's steps.
    void onEvent(const SDL_Event& event) override;
    void onFrame() override; // measures the frame time, then runFrame()

    // One frame lasting `seconds`: the world's ticks that time calls for (at most
    // TickPacer::maxFrameSeconds of them), then one drawing of the scene between the last two
    // ticks, with the effects and the GUI advanced by the play time that passed.
    void runFrame(double seconds);
    // One tick: replay or computer inputs for it, the world's tick, its events.
    void runTick() override;

    // Every change to the world goes through these: it is recorded for the replay and its events
    // become effects, sounds and messages at once.
    // In network play they go to the duel instead, which applies them at their tick on both machines.
    virtual void feed(const WorldInput& input);
    void feedMap(const std::string& mapText);
    void applyInput(const WorldInput& input) override; // recorded, applied and shown now
    void applyMap(const std::string& mapText) override;
    // The world's events since the last call: effects, sounds, counters, messages.
    void showEvents();

    void changeMap(); // the next map, for the terrain and the world

    // The HUD's world layer: both corner panels with life bars and ammo icons, and the logo
    // while the main menu is up. Leaves blending off and the modelview matrix as found.
    void drawHud();

    // Messages: the message bar (printf-style, cut at 255 characters) and the speech lines.
    void announce(const char* format, ...);
    void say(int index, const char* text); // index 0 blue, 1 red; cut at 255 characters
    void loadQuotes();                     // the language's quotes file, once
    void pickQuotes();                     // both lines from random quotes; unchanged with none
    const char* text(TextId id) const { return Texts::of(id, language); } // in the game's language
    void showScore(); // the running score under the message bar, once a round has ended

    // Lets the computer play `count` players (0 none, 1 red, 2 both) at skill 1..3.
    void seatComputers(int count, int skill);
    void seatComputer(int player, int skill); // the computer plays this one player too
    // Each computer player sees the duel and may press or release one of its own keys, fed to
    // the world as a person's key would be. Called before every tick.
    void letComputersPlay();
    DuelView viewOfDuel() const; // what a computer player sees of the duel now

    FrameClock frameClock;
    TickPacer pacer{World::tickSeconds};
    Terrain* terrain = nullptr;        // the process-wide terrain, from onInit on
    EffectsManager* effects = nullptr; // the process-wide effects manager, from onInit on
    Gui* gui = nullptr;                // the process-wide GUI, from onInit on
    SoundSystem sound;
    World world;          // the rules of play; seeded from the clock in onInit
    double frameTime = 0; // seconds, the current frame's
    std::unique_ptr<Texture> hudTextures[hudTextureCount];
    char speech[2][textSize] = {};
    std::vector<std::string> quotes;
    Language language = Language::Turkish; // config.ini's, from onInit on
    MatchScore score;                      // rounds won since the session began

    bool howToPlayShown = false;
    bool creditsShown = false;
    int editIndex = 0;                     // height sample of the keypad editor, 0..20
    int debugAnimation = 0;                // next animation the '3' key gives the blue model
    float logoClock = 0;                   // seconds of frames drawn, for the logo's pulse
    std::vector<ComputerPlayer> computers; // the players the computer plays (config.ini cpu_players)
    Screenshot screenshot;                 // F12: saved once the frame is drawn
    ReplayRecorder recorder;               // the session so far, written when a round ends
    const Replay* replay = nullptr;        // being watched, or none
    std::unique_ptr<NetDuel> duel;         // network play (config.ini network), or none
    size_t replayNext = 0;                 // its next entry

    unsigned drawnLayers = ~0u;   // DrawLayer bits
    bool panelsWithField = false; // this frame's corner panels were drawn with the terrain
    bool screenKeyHeld = false;   // Return went down with Alt: its release belongs to the switch

    PadTranslator padTranslator; // the pads config.ini seats, from onInit on
    PadDevices pads;
    bool padsDue = false; // a round has started: look for pads plugged in since, before the next frame

    // Network play (GameAppNetwork.cpp): the duel's view of this game.
    void openDuel(); // when config.ini asks for network play; a failure is shown and play stays local
    void startDuel(uint64_t seed, const WorldRules& rules) override;
    const World& playedWorld() const override { return world; }
    std::string currentMapText() override;
    void nextMapRequested() override { changeMap(); }
    void duelNotice(TextId notice, bool backToMenu) override;
    void portNotice(TextId notice, int port, int otherPort) override;
    static double networkClock(); // seconds, for the duel's timeouts

private:
    void startSession();
    void beginSession(uint64_t seed, const WorldRules& rules); // a fresh world and replay
    void startWatching();
    void feedTerrainMap();
    void loadHudTextures();
    void buildGui();
    void closePanels();
    void toggleMainMenu();
    void toggleMute();
    // Alt+Enter (GameAppScreen.cpp): true when the key event was the switch and nothing else sees it.
    bool takeScreenKey(const SDL_keysym& key, bool down);
    void switchScreenMode();
    bool feedPlayerKey(SDLKey sym, bool down);
    bool playerInput(SDLKey sym, bool down, WorldInput& input) const; // false for no player's key
    void feedPlayerInput(const WorldInput& input); // a person's key, from the keyboard or a pad
    // The game's own keys besides the players': each does one thing when pressed.
    struct FunctionKey {
        SDLKey key;
        void (GameApp::*press)();
    };
    static const FunctionKey functionKeys[];
    void readKeyBindings(); // config.ini's own keys, once SDL knows its key names
    void pressEscape();
    void spawnBonusNow();
    void previousEditSample();
    void nextEditSample();
    void lowerGround();
    void raiseGround();
    void takeScreenshot();
    void openPads();
    void lookForPads(); // restarts SDL's joystick subsystem: pads plugged in since play too
    void doPadAction(const PadAction& action);
    bool menuOnScreen() const; // the main menu or a panel
    void stepDebugAnimation();
    void drawScene(float between, float playedSeconds);
    void drawBackground();
    void drawOverlay();
    void drawShots(float between);
    void drawBonuses(float between);
    void showEvent(const WorldEvent& event);
    void followScore();  // the world's events since the last call, counted and dropped unshown
    void trackPlayers(); // the effects follow both players' feet
    void showShotFired(const WorldEvent& event);
    void showRoundStart();
    void showRoundWon(int winnerIndex);
    void feedReplayEntries();
    void drawField();
    bool fieldIsEmpty() const;
    void drawCornerPanels();     // both, with blending on, left off
    void drawCornerPanel(int k); // player k's, at the bottom left of the current frame
    void drawLogo();
};
