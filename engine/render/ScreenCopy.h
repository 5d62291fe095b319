#pragma once
// A copy of what the viewport shows, kept in a texture and blitted back over the same pixels as
// often as needed, so that a picture that seldom changes costs one copy a frame instead of all
// its layers. Needs framebuffer objects with blits (EXT_framebuffer_object and _blit); without
// them nothing is kept and the owner draws its picture itself.
#include <GL/gl.h>

class ScreenCopy {
public:
    ScreenCopy() = default;
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;

    // Copies the viewport's pixels of the read buffer (the back buffer). False when the GL cannot
    // blit them back: draw() then does nothing.
    bool capture();
    // Puts the copy back over the viewport it came from, pixel for pixel: only the scissor test
    // applies, no other per-fragment operation (no blending, no stencil). False, drawing nothing,
    // when there is no copy or the viewport has moved or changed size since (the window went full
    // screen, say): the owner draws its picture again and captures that.
    bool draw() const;

private:
    GLuint texture = 0;
    GLuint framebuffer = 0; // reads the texture for the blits
    bool complete = false;  // the framebuffer can be read
    GLint viewport[4] = {}; // x, y, width, height of the captured pixels
};
