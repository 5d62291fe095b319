/*
 * Opens SDL joysticks for the two players and reports their present state as synthetic joystick
 * events. Opening first closes everything, restarts the subsystem, then seats each player and
 * announces a seat whose pad name differs from the last one. The snapshot has the same shape as
 * live SDL events, so one translator can take both.
 */
#include "game/PadDevices.h"

#include "game/PadTranslator.h"

#include <cstdio>

namespace {

const char* const playerNames[2] = {"blue", "red"};

} // namespace

void PadDevices::open(int bluePad, int redPad) {
    // Stopping the subsystem makes the following init look for pads afresh. The names survive the
    // close, which is what lets the loop below tell a change from a plain reopening.
    close();
    indices[0] = bluePad, indices[1] = redPad;
    const bool started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (started) SDL_JoystickEventState(SDL_ENABLE);
    for (int p = 0; p < 2; ++p) {
        const bool present = started && indices[p] >= 0 && indices[p] < SDL_NumJoysticks();
        joysticks[p] = present ? SDL_JoystickOpen(indices[p]) : nullptr;
        const char* name = joysticks[p] ? SDL_JoystickName(indices[p]) : nullptr;
        const std::string seated = joysticks[p] ? (name && name[0] ? name : "a pad") : "";
        // The old name must still be in place here, because the message about a lost pad prints
        // it; it is overwritten just after.
        if (seated != names[p]) tellSeat(p, seated);
        names[p] = seated;
    }
}

void PadDevices::tellSeat(int player, const std::string& name) const {
    if (name.empty())
        std::printf("pad %d (%s) is gone; %s plays on the keyboard\n", indices[player], names[player].c_str(),
                    playerNames[player]);
    else
        std::printf("pad %d (%s) plays %s\n", indices[player], name.c_str(), playerNames[player]);
    std::fflush(stdout);
}

void PadDevices::close() {
    // SDL_Quit has closed and freed the pads already when the subsystem is down.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) {
        joysticks[0] = joysticks[1] = nullptr;
        return;
    }
    for (SDL_Joystick*& joystick : joysticks) {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Fills exactly five events for a seated player: two axes, one hat, two buttons. Controls the pad
// lacks, or a pad that is not open, are reported at rest, so anything held before gets let go.
int PadDevices::stateEvents(int player, SDL_Event out[maxStateEvents]) const {
    const int index = indices[player];
    if (index < 0) return 0;
    SDL_Joystick* joystick = joysticks[player];
    const uint8_t which = uint8_t(index);
    int count = 0;
    for (int axis = 0; axis < 2; ++axis) {
        // The zeroed event doubles as the resting value: an axis that cannot be read stays at 0,
        // the centre.
        SDL_Event& e = out[count++] = SDL_Event{};
        e.type = SDL_JOYAXISMOTION;
        e.jaxis.which = which;
        e.jaxis.axis = uint8_t(axis);
        if (joystick && axis < SDL_JoystickNumAxes(joystick))
            e.jaxis.value = SDL_JoystickGetAxis(joystick, axis);
    }
    SDL_Event& hat = out[count++] = SDL_Event{};
    hat.type = SDL_JOYHATMOTION;
    hat.jhat.which = which;
    hat.jhat.value = SDL_HAT_CENTERED;
    if (joystick && SDL_JoystickNumHats(joystick) > 0) hat.jhat.value = SDL_JoystickGetHat(joystick, 0);
    for (int button : {PadTranslator::fireButton, PadTranslator::jumpButton}) {
        const bool down =
            joystick && button < SDL_JoystickNumButtons(joystick) && SDL_JoystickGetButton(joystick, button);
        SDL_Event& e = out[count++] = SDL_Event{};
        e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.which = which;
        e.jbutton.button = uint8_t(button);
        e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    }
    return count;
}
