/*
 * Works out where points of the z = 0 plane land in the window, from the matrices and viewport the
 * GL had when current() ran. A mapping is a snapshot: after a matrix or viewport change, a new one
 * is needed. The box and size methods all project corners through windowPoint.
 */
#include "engine/render/WindowMapping.h"

#include <algorithm>
#include <cmath>

WindowMapping WindowMapping::current() {
    WindowMapping mapping;
    GLfloat modelview[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, mapping.viewport);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            // Column-major, as the GL stores it: projection times modelview, so a point goes
            // through the modelview first.
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += projection[k * 4 + row] * modelview[column * 4 + k];
            mapping.clip[column * 4 + row] = sum;
        }
    return mapping;
}

bool WindowMapping::windowPoint(float x, float y, float& wx, float& wy) const {
    const float cx = clip[0] * x + clip[4] * y + clip[12];
    const float cy = clip[1] * x + clip[5] * y + clip[13];
    const float cw = clip[3] * x + clip[7] * y + clip[15];
    // Rejects points level with or behind the eye, and a NaN too; wx and wy then stay untouched.
    if (!(cw > 0)) return false;
    wx = float(viewport[0]) + (cx / cw + 1) * 0.5f * float(viewport[2]);
    wy = float(viewport[1]) + (cy / cw + 1) * 0.5f * float(viewport[3]);
    return true;
}

bool WindowMapping::box(float x0, float y0, float x1, float y1, PixelBox& out) const {
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    float left = 0, right = 0, bottom = 0, top = 0;
    // Under rotation any corner can be the outermost, so all four are projected.
    for (int i = 0; i < 4; ++i) {
        float wx, wy;
        if (!windowPoint(xs[i], ys[i], wx, wy)) return false;
        left = i ? std::min(left, wx) : wx, right = i ? std::max(right, wx) : wx;
        bottom = i ? std::min(bottom, wy) : wy, top = i ? std::max(top, wy) : wy;
    }
    // One spare pixel each side: left 10.3 and right 20.6 give x 9 and width 13.
    out.x = GLint(std::floor(left)) - 1;
    out.y = GLint(std::floor(bottom)) - 1;
    out.width = GLint(std::ceil(right)) + 1 - out.x;
    out.height = GLint(std::ceil(top)) + 1 - out.y;
    return true;
}

PixelBox WindowMapping::boxOrViewport(float x0, float y0, float x1, float y1) const {
    PixelBox out;
    if (!box(x0, y0, x1, y1, out)) out = viewportBox();
    return out;
}

void WindowMapping::size(float x0, float y0, float x1, float y1, float& width, float& height) const {
    float ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
    windowPoint(x0, y0, ax, ay);
    windowPoint(x1, y0, bx, by);
    windowPoint(x0, y1, cx, cy);
    // Edge lengths, so turning the rectangle in the window plane does not change them, unlike
    // box().
    width = std::hypot(bx - ax, by - ay);
    height = std::hypot(cx - ax, cy - ay);
}

float WindowMapping::texelsPerPixel(float x0, float y0, float x1, float y1, float texelsAcross,
                                    float texelsUp) const {
    float width = 0, height = 0;
    size(x0, y0, x1, y1, width, height);
    // Edges under one pixel count as one, which also avoids dividing by zero.
    return std::max(texelsAcross / std::max(width, 1.0f), texelsUp / std::max(height, 1.0f));
}
