#pragma once
// The controls: what a key or a gamepad's event means to the game. Both players' keys on the one
// keyboard (KeyBindings, config.ini's own keys) and their pads (PadTranslator, PadDevices) become
// WorldInputs; the game's own function keys become commands; Alt+Enter is the screen switch. It
// knows nothing of drawing, the GUI, the network or who drives the world: it only translates, and
// the game application acts on what it returns.
#include "game/PadDevices.h"
#include "game/PadTranslator.h"
#include "game/world/WorldInput.h"

#include <SDL.h>

// What one key or pad event asks for.
struct Command {
    enum Kind : uint8_t {
        Nothing,
        PlayerKey,     // input: a player's key pressed or released, by a person at this machine
        WorldChange,   // input: one of the game's own changes to the world (a bonus, a ground edit)
        ToggleMenu,    // Escape: the main menu and the pause
        Screenshot,    // F12: a picture once the frame is drawn
        Mute,          // M: every sound off, or on again
        NextAnimation, // 3: the blue model's next animation
        MenuKey,       // key: a pad's step through the menu, as the menu's own key
        PressKey,      // key: a pad's Start, as that key pressed and released
    };
    Kind kind = Nothing;
    WorldInput input;
    SDLKey key = SDLK_UNKNOWN;
};

class Controls {
public:
    static constexpr int maxPadCommands = PadTranslator::maxActions;
    static constexpr int maxPadStateEvents = 2 * PadDevices::maxStateEvents;

    // config.ini's own keys for both players, once SDL knows its key names; none may be one of
    // the game's own keys (the function keys and Return, the menu's choice).
    void readKeyBindings();
    // The pads config.ini seats.
    void openPads();
    void closePads() { pads.close(); }

    // Alt+Enter: true when this key event belongs to the screen switch (the press with Alt and the
    // release that follows it, whether or not Alt is still held then) and nothing else may see it.
    bool takeScreenKey(const SDL_keysym& key, bool down);
    // A key pressed or released: a player's key, else (pressed only) one of the game's own.
    Command keyDown(SDLKey sym);
    Command keyUp(SDLKey sym);
    // The commands a pad event means, written to out; returns how many. menuOnScreen: the main
    // menu or a panel is up. A player's key names the player the pad is seated for.
    int padCommands(const SDL_Event& event, bool menuOnScreen, Command out[maxPadCommands]);

    // A round has started: look for pads plugged in since, before the next frame.
    void lookForPadsBeforeNextFrame() { padsDue = true; }
    // When due: restarts SDL's joystick subsystem (SDL 1.2 finds pads plugged in only then) and
    // writes the events that bring the pads' held controls back (those of a pad gone, let go).
    // Returns how many; 0 when not due.
    int lookForPads(SDL_Event out[maxPadStateEvents]);

    // The ground sample the keypad's plus and minus edit, 0..Ground::sampleCount - 1.
    int editSample() const { return editIndex; }
    void setEditSample(int sample) { editIndex = sample; }

    // Which player's key sym is, as the world takes it; false for keys that are no player's.
    static bool playerInput(SDLKey sym, bool down, WorldInput& input);

private:
    Command functionKey(SDLKey sym);

    PadTranslator padTranslator;
    PadDevices pads;
    bool padsDue = false;
    bool screenKeyHeld = false; // Return went down with Alt: its release belongs to the switch
    int editIndex = 0;
};
