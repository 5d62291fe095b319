#pragma once
// A rectangle of window pixels as glScissor takes it: x, y of its lower left pixel from the
// window's lower left, width and height in pixels. Empty when either side is 0 or less.
#include <GL/gl.h>
#include <algorithm>

struct PixelBox {
    GLint x = 0, y = 0, width = 0, height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    // The smallest box holding both; an empty box adds nothing.
    PixelBox joinedWith(const PixelBox& other) const {
        if (other.isEmpty()) return *this;
        if (isEmpty()) return other;
        const GLint left = std::min(x, other.x), bottom = std::min(y, other.y);
        const GLint right = std::max(x + width, other.x + other.width);
        const GLint top = std::max(y + height, other.y + other.height);
        return {left, bottom, right - left, top - bottom};
    }
    void scissor() const { glScissor(x, y, width, height); }
};
