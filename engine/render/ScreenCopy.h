#pragma once
// A copy of what the viewport shows, kept in a texture: taken once and drawn back over the same
// pixels as often as needed, texel for pixel (no filtering, no blending), so that a picture that
// seldom changes costs one plain copy a frame instead of all its layers.
#include <GL/gl.h>

class ScreenCopy {
public:
    ScreenCopy() = default;
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;

    // Copies the viewport's pixels of the read buffer (the back buffer) into the texture.
    void capture();
    // Draws the copy over the viewport it came from, with blending and the stencil test off;
    // leaves texturing off on unit 0 and the matrices as found. Nothing before a capture.
    void draw() const;

private:
    GLuint texture = 0;
    GLint viewport[4] = {}; // x, y, width, height of the captured pixels
};
