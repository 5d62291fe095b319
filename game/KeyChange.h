#pragma once
// One key pressed or released, as a person at the keyboard would; SDLK_UNKNOWN means none.
#include <SDL.h>

struct KeyChange {
    SDLKey key = SDLK_UNKNOWN;
    bool down = false; // true: pressed, false: released
};
