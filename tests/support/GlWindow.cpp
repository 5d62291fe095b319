#include "support/GlWindow.h"

#include "engine/app/GlExtensions.h"
#include "engine/app/SoftwareGlThreads.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

// An X server started without -noreset resets itself when its last client leaves, and drops
// connections made meanwhile (for longer on a loaded machine). Our scripts start Xvfb with
// -noreset; under any other server the tests keep asking for up to 30 s before they give up.
bool GlWindow::startVideo() {
    setenv("SDL_VIDEODRIVER", "x11", 0); // a refused display must fail, not fall back to text mode
    torva::limitSoftwareGlThreads();     // the rasteriser the game has
    for (int attempt = 0; attempt < 150; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0) return true;
        SDL_Delay(200);
    }
    return false;
}

void GlWindow::ensureOpen() {
    // The shell's own tests end SDL between runs, so look at the window rather than a flag.
    if (!SDL_GetVideoSurface()) {
        ASSERT_TRUE(startVideo()) << "SDL starts: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        ASSERT_NE(SDL_SetVideoMode(width, height, 32, SDL_OPENGL), nullptr)
            << "an OpenGL window opens (is DISPLAY set?): " << SDL_GetError();
        torva::initTorva(true);
    }
    resetState();
}

void GlWindow::resetState() {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlWindow::useWorldProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 20, 0, 20);
    glMatrixMode(GL_MODELVIEW);
}

Pixel GlWindow::readPixel(int x, int y) {
    Pixel p{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

uint8_t GlWindow::readStencil(int x, int y) {
    uint8_t s = 0;
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &s);
    return s;
}

float GlWindow::readDepth(int x, int y) {
    float d = 0;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
}
