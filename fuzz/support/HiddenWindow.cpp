#include "support/HiddenWindow.h"

#include "engine/app/GlExtensions.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace {

// An X server without -noreset drops connections while it resets after its last client has
// left; asking again a little later works.
bool startVideo() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0) return true;
        SDL_Delay(250);
    }
    return false;
}

} // namespace

void HiddenWindow::ensureOpen() {
    if (SDL_GetVideoSurface()) return;
    setenv("SDL_VIDEODRIVER", "x11", 0);
    if (!startVideo() || !SDL_SetVideoMode(64, 64, 32, SDL_OPENGL)) {
        std::fprintf(stderr, "fuzz: no OpenGL window (is DISPLAY set?): %s\n", SDL_GetError());
        std::abort();
    }
    torva::initTorva(true);
}
