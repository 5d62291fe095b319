/*
 * Turns SDL joystick events into pad actions by way of remembered state. An axis or hat event
 * first updates what that source holds for the player, then the two sources are merged and
 * compared with the state of each direction's control. Buttons skip that step and go straight to a
 * press or release. Both routes end in the same pair of functions, which record where a press went
 * so that its release can be matched to it. The caller must therefore pass events in order.
 */
#include "game/PadTranslator.h"

namespace {

// Whether a direction is held after the stick travelled this far (0..32768) towards it.
bool stickHolds(bool wasHeld, int travel) {
    // The threshold depends on the previous state: a travel of 10000 keeps a held direction held
    // but does not start one, and 8191 lets it go.
    return travel >= (wasHeld ? PadTranslator::releaseTravel : PadTranslator::pressTravel);
}

// The player's key each control presses, in Control order.
const PlayerKey controlKeys[] = {WalkLeft, WalkRight, AimUp, AimDown, Fire, Jump};

} // namespace

const int PadTranslator::startButtons[2] = {7, 9};

PadTranslator::PadTranslator(int bluePad, int redPad) : pads{bluePad, redPad} {}

int PadTranslator::playerOf(int joystickIndex) const {
    // If both seats hold the same index, player 0 gets the pad's events.
    for (int p = 0; p < 2; ++p)
        if (pads[p] >= 0 && pads[p] == joystickIndex) return p;
    return -1;
}

int PadTranslator::translate(const SDL_Event& event, bool menuOpen, PadAction out[maxActions]) {
    switch (event.type) {
    case SDL_JOYAXISMOTION: {
        const int p = playerOf(event.jaxis.which);
        if (p < 0 || event.jaxis.axis > 1) return 0; // the left stick only
        moveStick(states[p], event.jaxis.axis, event.jaxis.value);
        return followDirections(p, menuOpen, out);
    }
    case SDL_JOYHATMOTION: {
        const int p = playerOf(event.jhat.which);
        if (p < 0 || event.jhat.hat != 0) return 0; // the d-pad only
        moveHat(states[p], event.jhat.value);
        return followDirections(p, menuOpen, out);
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        const int p = playerOf(event.jbutton.which);
        const int button = event.jbutton.button;
        const bool down = event.type == SDL_JOYBUTTONDOWN;
        if (p < 0) return 0;
        if (button == startButtons[0] || button == startButtons[1]) {
            if (down) out[0] = {PadAction::MenuToggle, uint8_t(p), WalkLeft};
            return down ? 1 : 0;
        }
        if (button != fireButton && button != jumpButton) return 0;
        const Control control = button == fireButton ? FireControl : JumpControl;
        return down ? press(p, control, menuOpen, out) : release(p, control, out);
    }
    default:
        return 0;
    }
}

// Axis 0 runs left (negative) to right, axis 1 up (negative) to down.
void PadTranslator::moveStick(PadState& pad, int axis, int value) {
    bool(&held)[directionCount] = pad.held[Stick];
    const Direction negative = axis == 0 ? Left : Up, positive = axis == 0 ? Right : Down;
    // Each direction sees travel towards itself as positive: at -20000 on axis 0, Left gets 20000
    // and is held, Right gets -20000 and is let go. As an int, -32768 negates without overflow.
    held[negative] = stickHolds(held[negative], -value);
    held[positive] = stickHolds(held[positive], value);
}

void PadTranslator::moveHat(PadState& pad, int value) {
    bool(&held)[directionCount] = pad.held[Hat];
    held[Left] = value & SDL_HAT_LEFT;
    held[Right] = value & SDL_HAT_RIGHT;
    held[Up] = value & SDL_HAT_UP;
    held[Down] = value & SDL_HAT_DOWN;
}

int PadTranslator::followDirections(int player, bool menuOpen, PadAction* out) {
    PadState& pad = states[player];
    int count = 0;
    // One hat event can fill all of maxActions: going from left-up to right-down releases Left,
    // presses Right, releases Up and presses Down.
    for (int d = 0; d < directionCount; ++d) {
        const Control control = Control(d); // the four directions come first among the controls
        // Letting go of the stick releases nothing while the d-pad still holds the same direction.
        const bool held = pad.held[Stick][d] || pad.held[Hat][d];
        if (held && pad.controls[control] == Released) count += press(player, control, menuOpen, out + count);
        if (!held && pad.controls[control] != Released) count += release(player, control, out + count);
    }
    return count;
}

int PadTranslator::press(int player, Control control, bool menuOpen, PadAction* out) {
    Where& where = states[player].controls[control];
    // A control still held from the menu stays InMenu after the menu closes, so it reaches play
    // only when released and pressed again.
    if (where != Released) return 0;
    where = menuOpen ? InMenu : InPlay;
    PadAction::Kind kind = PadAction::KeyDown;
    if (menuOpen) {
        if (control == UpControl)
            kind = PadAction::MenuUp;
        else if (control == DownControl)
            kind = PadAction::MenuDown;
        else if (control == LeftControl)
            kind = PadAction::MenuLeft;
        else if (control == RightControl)
            kind = PadAction::MenuRight;
        else if (control == FireControl)
            kind = PadAction::MenuChoose;
        else
            return 0; // jumping does nothing in the menu
    }
    out[0] = {kind, uint8_t(player), controlKeys[control]};
    return 1;
}

int PadTranslator::release(int player, Control control, PadAction* out) {
    Where& where = states[player].controls[control];
    const Where pressedIn = where;
    where = Released;
    // Also covers a release with no recorded press, which yields no action.
    if (pressedIn != InPlay) return 0;
    out[0] = {PadAction::KeyUp, uint8_t(player), controlKeys[control]};
    return 1;
}
