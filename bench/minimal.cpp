// The yardstick beside the game: the same window (800 x 600, OpenGL, a stencil bit) with
// nothing drawn but a clear before each swap.
//   zapra_minimal FRAMES   times FRAMES clear-and-swap frames after a short warm-up
//   zapra_minimal startup  the time to the first swapped frame and the memory it took
#include "bench/Measurement.h"
#include "engine/app/SoftwareGlThreads.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int warmUpFrames = 10;

void clearAndSwap() {
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool startup = argc == 2 && std::strcmp(argv[1], "startup") == 0;
    const int frames = argc == 2 ? std::atoi(argv[1]) : 0;
    if (!startup && frames <= 0) {
        std::fprintf(stderr, "usage: zapra_minimal FRAMES | startup\n");
        return 2;
    }
    torva::limitSoftwareGlThreads(); // as the game does: the same rasteriser for both
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) < 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    if (!SDL_SetVideoMode(800, 600, 32, SDL_OPENGL)) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    if (startup) {
        clearAndSwap();
        Measurement::printStartup("empty");
    } else {
        for (int i = 0; i < warmUpFrames; ++i)
            clearAndSwap();
        Measurement measurement;
        measurement.start();
        for (int i = 0; i < frames; ++i)
            clearAndSwap();
        measurement.stop();
        measurement.print("empty", frames);
    }
    SDL_Quit();
    return 0;
}
