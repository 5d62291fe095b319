#pragma once
// A real SDL window with an OpenGL context (Mesa under Xvfb in the tests), opened once per test
// program and shared by every test that needs GL. SDL 1.2 has one window per process.
#include <cstdint>

struct Pixel {
    uint8_t r, g, b, a;
};

class GlWindow {
public:
    static const int width = 800, height = 600;

    // Opens the window on first use (stencil requested, extensions checked) and resets the GL
    // state to the shell's defaults with a 0..1 orthographic projection. Fails the test if no
    // context can be made.
    static void ensureOpen();
    // Starts SDL's timer and X11 video, retrying a refused display connection; false on failure.
    static bool startVideo();
    static Pixel readPixel(int x, int y);    // window coordinates, origin bottom left
    static uint8_t readStencil(int x, int y);
    static float readDepth(int x, int y);
    static void resetState();                // identity matrices, 0..1 ortho, clear to black
    static void useWorldProjection();        // the game's 0..20 orthographic world, modelview current
};
