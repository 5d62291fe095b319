#pragma once
// What a gamepad's events mean to the game. The left stick (axes 0 and 1) or the d-pad (hat 0)
// walks and aims, button 0 fires (held to charge, released to fire) and button 1 jumps; Start
// (button 7 on pads laid out like a 360 pad, 9 on most others) opens and closes the menu. While
// the menu is open, up and down move its highlight, left and right change a panel's value, and
// button 0 chooses. Each pad plays the player it is seated for; the player's keys then go where
// the keyboard's go, so every rule of play stays in the world's one place.
//
// A pad event is outside input: any index, value or event type is taken safely, and whatever
// is not a seated pad's stick, d-pad or known button is ignored. A control pressed while the menu
// is open works the menu only, so its release reaches no player (a chosen round never starts with
// a shot); one pressed during play is released to the player even if the menu opened meanwhile.
// No SDL calls: the events come in, the actions go out.
#include "game/world/WorldInput.h"

#include <SDL.h>
#include <cstdint>

struct PadAction {
    enum Kind : uint8_t {
        KeyDown,    // player, key: a player's key pressed
        KeyUp,      // player, key: released
        MenuUp,     // the menu's highlight one up
        MenuDown,   // one down
        MenuChoose, // the highlighted item chosen
        MenuToggle, // Start: as the Escape key (opens or closes the menu, closes a panel)
        MenuLeft,   // left on the menu's panel (a setting's value one down)
        MenuRight,  // right (one up)
    };
    Kind kind = KeyDown;
    uint8_t player = 0; // 0 blue, 1 red
    PlayerKey key = WalkLeft;
};

class PadTranslator {
public:
    // Stick travel (0..32767) at which a direction is pressed, and below which a pressed one
    // is let go: a stick resting anywhere under a quarter of its way never walks or aims, and
    // one wavering about the half does not stutter.
    static constexpr int pressTravel = 16384;
    static constexpr int releaseTravel = 8192;
    static constexpr int fireButton = 0, jumpButton = 1;
    static const int startButtons[2];
    static constexpr int maxActions = 4; // actions one event can mean

    // The joystick index (SDL's, 0..255) of each player's pad, -1 for none.
    PadTranslator(int bluePad = -1, int redPad = -1);

    // The actions `event` means, written to out; returns how many (0 for events of no seated pad).
    // menuOpen: the main menu or a panel is on the screen.
    int translate(const SDL_Event& event, bool menuOpen, PadAction out[maxActions]);
    int padOf(int player) const { return pads[player]; }

private:
    enum Direction { Left, Right, Up, Down, directionCount };
    enum Source { Stick, Hat, sourceCount };
    enum Control {
        LeftControl,
        RightControl,
        UpControl,
        DownControl,
        FireControl,
        JumpControl,
        controlCount
    };
    enum Where : uint8_t { Released, InPlay, InMenu }; // where a held control's press went

    struct PadState {
        bool held[sourceCount][directionCount] = {};
        Where controls[controlCount] = {};
    };

    int playerOf(int joystickIndex) const; // -1 for a pad no player sits at
    void moveStick(PadState& pad, int axis, int value);
    void moveHat(PadState& pad, int value);
    // Presses and releases of the directions whose stick-or-hat state changed.
    int followDirections(int player, bool menuOpen, PadAction* out);
    // The control's press or release, as a player's key or a menu step; returns actions written.
    int press(int player, Control control, bool menuOpen, PadAction* out);
    int release(int player, Control control, PadAction* out);

    int pads[2];
    PadState states[2];
};
