#pragma once
// The game application: start-up and shutdown, SDL's events, the main menu's choices, and the
// composition of the parts that do the rest: the controls (keys and pads), who drives the world
// (a WorldDriver: play here, a replay watched, a network duel), the stage (the world and how its
// events are shown), the announcer (words) and the scene (drawing). One frame: runFrame().
// World frame: x 0..20 left to right, y 0..20 bottom to top (set up by the program entry).
#include "engine/app/BaseApp.h"
#include "game/FrameClock.h"
#include "game/Screenshot.h"
#include "game/SettingsPanel.h"
#include "game/TickPacer.h"
#include "game/audio/SoundSystem.h"
#include "game/controls/Controls.h"
#include "game/gui/GuiListener.h"
#include "game/play/PlayHost.h"
#include "game/play/Stage.h"
#include "game/play/WorldDriver.h"
#include "game/replay/Replay.h"
#include "game/scene/SceneDrawer.h"
#include "game/show/Announcer.h"
#include "game/show/EventShow.h"

#include <memory>
#include <string>

class EffectsManager;
class Gui;
class Terrain;

class GameApp : public BaseApp, public GuiListener, protected PlayHost {
public:
    ~GameApp() override; // the process-wide GUI sends this game no event after it
    // Acts on the main menu's events (a click sound for each, its items on return) and the
    // room code's field.
    void onGuiEvent(const GuiEvent& event) override;
    // Shows a recorded session instead of taking keys (ReplayWatch); Escape leaves. Call before run().
    void watchReplay(const Replay& replay) { watched = &replay; }

protected:
    void onPreVideo() override; // asks for a stencil buffer
    // Loads terrain, players, HUD images, GUI, quotes and sound (exit code 1 when the sound
    // cannot start), then starts the way of playing config.ini or the command line asks for,
    // paused behind the open main menu.
    void onInit() override;
    void onShutdown() override; // closes the sound, the pads and a duel; harmless when called twice
    void onKeyDown(const SDL_keysym& key) override;
    void onKeyUp(const SDL_keysym& key) override;
    void onEvent(const SDL_Event& event) override; // gamepads
    void onFrame() override;                       // measures the frame time, then runFrame()

    // One frame lasting `seconds`: pads plugged in since a round started, the world's ticks that
    // time calls for (each input and tick shown as it happens), then one drawing of the scene
    // between the last two ticks.
    void runFrame(double seconds);
    // Play at this machine (LocalPlay); tests give one that watches what it is fed.
    virtual std::unique_ptr<WorldDriver> localPlay();
    // From now on `next` drives the world, from a session of its own.
    void playWith(std::unique_ptr<WorldDriver> next);
    PlayHost& host() { return *this; } // for a driver

    FrameClock frameClock;
    TickPacer pacer{World::tickSeconds};
    SoundSystem sound;
    World world; // the rules of play; seeded from the clock when play begins
    Controls controls;
    Screenshot screenshot;
    // The parts built in onInit, once the process-wide terrain, effects and GUI are loaded.
    Terrain* terrain = nullptr;
    EffectsManager* effects = nullptr;
    Gui* gui = nullptr;
    std::unique_ptr<Announcer> announcer;
    std::unique_ptr<EventShow> eventShow;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<SceneDrawer> scene;
    std::unique_ptr<WorldDriver> driver;
    const Replay* watched = nullptr; // --replay's, or none
    bool howToPlayShown = false;
    bool creditsShown = false;
    bool settingsShown = false;
    std::string configFile; // the settings panel's file; empty: the one the settings were read from

private:
    void buildParts();
    void buildGui();
    std::unique_ptr<WorldDriver> chosenPlay(); // a replay, config.ini's online room or duel, or play here
    // An online room: mode 0 hosts, 1 joins, 2 watches `code`; play here when it cannot be tried.
    // keepNotice: the message bar keeps its line while the room is asked for.
    std::unique_ptr<WorldDriver> onlinePlay(int mode, const char* code, bool keepNotice = false);
    // A room chosen from the menu (mode and code as above): the room this copy is in is shown
    // again rather than left (a spectator joining it takes a free seat); another is entered once
    // the player is told the current room, or network duel, is left.
    void chooseRoom(int mode, const char* code);
    void showRoom(const RoomStatus& room); // its code again, on the bar and standard output
    void joinWatchedRoom(const RoomStatus& room);
    // Leaves the room `left` (null: none) or the network duel, aloud, for the room chosen.
    void enterRoom(int mode, const char* code, const RoomStatus* left);
    void sayLeaving(const RoomStatus& room, int mode, const char* code);
    void sayLeavingDuel(int mode, const char* code);
    void showRoomWhileSeatFree(); // the code under the message bar while a seat waits for a player
    void takeRoomCode(const GuiEvent& event);
    void changeSetting(const GuiEvent& event);
    void showSpecialsRule();
    void startRound(RoundMode mode); // in a fresh session when a setting changed since this one began
    void act(const Command& command);
    void feedPerson(const WorldInput& input); // a player's key from this machine's keyboard or pads
    void pressKey(SDLKey sym);                // a pad's Start, as the key
    bool menuOnScreen() const;                // the main menu or a panel
    void toggleMainMenu();                    // the main menu and the pause go together
    void closePanels();
    void toggleMute();
    void switchScreenMode();
    void changeMap();
    // PlayHost: what the way of playing asks of the game.
    bool mapText(std::string& text) const override;
    void showMap(const std::string& mapText) override;
    void nextMap() override { changeMap(); }
    void notice(TextId text, bool backToMenu) override;
    void openMenu() override;
    void closeMenu() override;
    void playHere() override;

    std::unique_ptr<SettingsPanel> settingsPanel;
    bool settingsChanged = false; // in the panel, since the driver's session began
    bool backHere = false;        // the driver asked to give way to play here after its frame
    int roomMode = 1;             // what the room code's field is for: 1 join, 2 watch
};
