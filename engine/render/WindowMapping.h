#pragma once
// Where the points of the current modelview and projection land in the window, so that a draw
// can be scissored to the part of the screen it can change. Reads the GL's matrices and
// viewport once, when made.
#include "engine/render/PixelBox.h"

#include <GL/gl.h>

class WindowMapping {
public:
    static WindowMapping current(); // the matrices and viewport now

    // The window pixels (may reach outside the window) covering the rectangle (x0, y0)..(x1, y1)
    // at z 0, grown by one pixel on every side so that rounding never cuts a pixel the rectangle
    // touches. False when a corner lies behind the eye.
    bool box(float x0, float y0, float x1, float y1, PixelBox& out) const;
    // As box(), or the whole viewport when a corner lies behind the eye.
    PixelBox boxOrViewport(float x0, float y0, float x1, float y1) const;
    PixelBox viewportBox() const { return {viewport[0], viewport[1], viewport[2], viewport[3]}; }
    // The size in window pixels of that rectangle's sides along x and along y (no growing).
    void size(float x0, float y0, float x1, float y1, float& width, float& height) const;
    // The texels a pixel spans when texelsAcross x texelsUp of a picture are laid over that
    // rectangle: the larger of its two sides' figures, as the GL's level of detail takes it.
    float texelsPerPixel(float x0, float y0, float x1, float y1, float texelsAcross, float texelsUp) const;

private:
    bool windowPoint(float x, float y, float& wx, float& wy) const;

    GLfloat clip[16] = {}; // projection x modelview, column-major
    GLint viewport[4] = {};
};
