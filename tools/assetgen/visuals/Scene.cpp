/*
 * Renders a preview picture in software by visiting each pixel, turning its centre into world
 * units and working out which colour lands there. The draw calls change one shared screen image,
 * so they go from back to front: sky, ground, then quads. drawGround also keeps its heights in
 * ground, and drawQuad reads them for groundOnly quads, so those quads need the ground drawn
 * first.
 */
#include "visuals/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const int screenW = 800, screenH = 600;
const float pxPerUnitX = 40, pxPerUnitY = 30;

float worldX(int px) {
    return (px + 0.5f) / pxPerUnitX;
}
// Pixel rows count downwards and world y upwards, hence the flip: row 599 gives 0.5 / 30, about
// 0.017, just above the world's floor.
float worldY(int py) {
    return (screenH - (py + 0.5f)) / pxPerUnitY;
}

// Bilinear sample at texture coordinates (s, t), t = 0 at the picture's bottom as after the upload.
Color sample(const Image& img, float s, float t, bool repeat) {
    // Taking off the half puts texel centres on whole numbers: with width 4 and s = 0.5, x is 1.5,
    // an even blend of columns 1 and 2.
    float x = s * img.width() - 0.5f, y = (1 - t) * img.height() - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [&](int xx, int yy) {
        if (repeat) {
            // C++ keeps the sign in %, so -1 % 256 is -1; adding the width and reducing again
            // gives column 255.
            xx = ((xx % img.width()) + img.width()) % img.width();
            yy = ((yy % img.height()) + img.height()) % img.height();
        } else {
            xx = std::min(std::max(xx, 0), img.width() - 1);
            yy = std::min(std::max(yy, 0), img.height() - 1);
        }
        return fromRgba(img.get(xx, yy));
    };
    return mix(mix(at(x0, y0), at(x0 + 1, y0), fx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

float factor(Blend b, Color src, Color dst, int channel) {
    float sc = channel == 0 ? src.r : channel == 1 ? src.g : src.b;
    switch (b) {
    case Blend::Zero:
        return 0;
    case Blend::One:
        return 1;
    case Blend::SrcAlpha:
        return src.a;
    case Blend::OneMinusSrcAlpha:
        return 1 - src.a;
    case Blend::OneMinusSrcColour:
        return 1 - sc;
    case Blend::OneMinusDstAlpha:
        // The draw methods store alpha 1 on the screen, so this factor comes to 0 there.
        return 1 - dst.a;
    }
    return 1;
}

} // namespace

float heightAt(const float heights[21], float x) {
    // The cap at 19 keeps heights[i + 1] within the 21 samples; x = 20 then has fraction 1 and
    // yields heights[20].
    int i = std::min(std::max(int(x), 0), 19);
    return heights[i] + (heights[i + 1] - heights[i]) * (x - i);
}

Blend blendFromName(const char* name) {
    if (std::strcmp(name, "GL_SRC_ALPHA") == 0) return Blend::SrcAlpha;
    if (std::strcmp(name, "GL_ONE_MINUS_SRC_ALPHA") == 0) return Blend::OneMinusSrcAlpha;
    if (std::strcmp(name, "GL_ONE_MINUS_SRC_COLOR") == 0) return Blend::OneMinusSrcColour;
    if (std::strcmp(name, "GL_ONE_MINUS_DST_ALPHA") == 0) return Blend::OneMinusDstAlpha;
    return Blend::One;
}

Scene::Scene() : screen(screenW, screenH, {0, 0, 0, 255}) {}

void Scene::drawSky(Color up, Color down) {
    fill(screen, [&](float, float y) { return withAlpha(mix(up, down, y / screenH), 1); });
}

void Scene::drawGround(const float heights[21], Color base, Color perUnit, const Image& detail,
                       float detailScale) {
    std::copy(heights, heights + 21, ground);
    for (int py = 0; py < screenH; ++py)
        for (int px = 0; px < screenW; ++px) {
            float x = worldX(px), y = worldY(py);
            if (y > heightAt(heights, x) || y < 0) continue;
            // Vertex colours are base + height * perUnit, so the interpolated colour is that of y.
            Color ramp{base.r + y * perUnit.r, base.g + y * perUnit.g, base.b + y * perUnit.b, 1};
            Color tex = sample(detail, x * detailScale, y * detailScale, true);
            screen.set(
                px, py,
                toRgba({clamp01(ramp.r) * tex.r, clamp01(ramp.g) * tex.g, clamp01(ramp.b) * tex.b, 1}));
        }
}

void Scene::drawQuad(const Image& texture, const Quad& q) {
    float c = std::cos(q.angle * pi / 180), s = std::sin(q.angle * pi / 180);
    for (int py = 0; py < screenH; ++py)
        for (int px = 0; px < screenW; ++px) {
            float dx = worldX(px) - q.x, dy = worldY(py) - q.y;
            // Turns the pixel's offset back by the angle into the quad's own axes. At 90 degrees
            // with width 2 and height 1, the offset (-0.5, 1) gives u = 0.5, v = 0.5, the middle.
            // Width and height must not be zero.
            float u = (dx * c + dy * s) / q.width, v = (-dx * s + dy * c) / q.height;
            if (u < 0 || u > 1 || v < 0 || v > 1) continue;
            if (q.groundOnly && worldY(py) > heightAt(ground, worldX(px))) continue;
            Color tex = sample(texture, q.s0 + u * (q.s1 - q.s0), q.t0 + v * (q.t1 - q.t0), q.repeat);
            Color src{tex.r * q.colour.r, tex.g * q.colour.g, tex.b * q.colour.b, tex.a * q.colour.a};
            Color dst = fromRgba(screen.get(px, py));
            // With the default factors, a source of 0.8 at alpha 0.25 over 0.4 gives 0.2 + 0.3 =
            // 0.5.
            Color out{src.r * factor(q.src, src, dst, 0) + dst.r * factor(q.dst, src, dst, 0),
                      src.g * factor(q.src, src, dst, 1) + dst.g * factor(q.dst, src, dst, 1),
                      src.b * factor(q.src, src, dst, 2) + dst.b * factor(q.dst, src, dst, 2), 1};
            screen.set(px, py, toRgba(out));
        }
}
