/*
 * Paints pictures by calling a function once per pixel centre and storing the float colour it
 * returns as bytes. Shapes come from signed distances, which coverage turns into a soft-edged
 * alpha; paintShape multiplies that into the colour's alpha and hands the result to paintOver for
 * blending. Resizing runs through the same fill loop, with a sampler reading the source picture.
 * Nothing is kept between calls, so the order of painting matters only through the pixels already
 * in the image.
 */
#include "visuals/Paint.h"

#include <algorithm>
#include <cmath>

namespace {

Color sampleBilinear(const Image& img, float x, float y) {
    // Pixel centres lie at +0.5, so subtracting it gives index space, and the clamp repeats the
    // edge pixels. Growing 96 rows to 128, target row 1 reads y = 1.5 * 0.75 = 1.125, which
    // becomes 0.625: row 0 and row 1 mixed at 0.625.
    x = std::clamp(x - 0.5f, 0.0f, float(img.width() - 1));
    y = std::clamp(y - 0.5f, 0.0f, float(img.height() - 1));
    int x0 = int(x), y0 = int(y);
    int x1 = std::min(x0 + 1, img.width() - 1), y1 = std::min(y0 + 1, img.height() - 1);
    float fx = x - x0, fy = y - y0;
    Color a = fromRgba(img.get(x0, y0)), b = fromRgba(img.get(x1, y0));
    Color c = fromRgba(img.get(x0, y1)), d = fromRgba(img.get(x1, y1));
    return mix(mix(a, b, fx), mix(c, d, fx), fy);
}

// Box filter over the source pixels that fall into one target pixel.
Color sampleBox(const Image& img, float x0, float y0, float x1, float y1) {
    float r = 0, g = 0, b = 0, a = 0;
    int n = 0;
    // The max keeps at least one pixel in the box, so n is never zero even when one axis grows
    // while the other shrinks. Partly covered pixels count in full: at a ratio of 1.5, target 0
    // averages sources 0 and 1, target 1 averages 1 and 2.
    for (int y = int(y0); y < std::max(int(y0) + 1, int(std::ceil(y1))); ++y)
        for (int x = int(x0); x < std::max(int(x0) + 1, int(std::ceil(x1))); ++x) {
            Color c = fromRgba(img.get(std::min(x, img.width() - 1), std::min(y, img.height() - 1)));
            r += c.r;
            g += c.g;
            b += c.b;
            a += c.a;
            ++n;
        }
    return {r / n, g / n, b / n, a / n};
}

} // namespace

Image resized(const Image& src, int w, int h) {
    Image out(w, h);
    float sx = float(src.width()) / w, sy = float(src.height()) / h;
    fill(out, [&](float x, float y) {
        // Bilinear needs both axes to grow or stay equal; if either shrinks, the box filter
        // handles both.
        if (sx <= 1 && sy <= 1) return sampleBilinear(src, x * sx, y * sy);
        return sampleBox(src, (x - 0.5f) * sx, (y - 0.5f) * sy, (x + 0.5f) * sx, (y + 0.5f) * sy);
    });
    return out;
}

Color rgb(int hex, float alpha) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

Color mix(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color withAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}
Color scaled(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

Rgba toRgba(Color c) {
    // Clamping comes before the conversion, so sums above 1, such as added light, saturate at 255
    // instead of wrapping.
    auto byte = [](float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color fromRgba(Rgba c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

float smoothstep(float edge0, float edge1, float x) {
    // The edges must differ, or this divides by zero. With edges 2 and 8, x = 3.5 gives t = 0.25
    // and a result of about 0.16.
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

float coverage(float signedDistance) {
    return clamp01(0.5f - signedDistance);
}

float sdCircle(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

float sdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    float nx = (x - cx) / rx, ny = (y - cy) / ry;
    float k = std::sqrt(nx * nx + ny * ny);
    // Scale the normalised distance back to pixels with the local radius: close enough near the edge.
    float local = k > 0 ? std::hypot(nx * rx, ny * ry) / k : std::min(rx, ry);
    return (k - 1) * local;
}

float sdBox(float x, float y, float cx, float cy, float halfW, float halfH, float corner) {
    // The half sizes include the rounding: the box shrinks by corner, then the final subtraction
    // grows it back with round corners.
    float qx = std::fabs(x - cx) - halfW + corner;
    float qy = std::fabs(y - cy) - halfH + corner;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - corner;
}

float sdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // Clamping t gives the line round ends, and a zero-length segment becomes a disc.
    float t = len2 > 0 ? clamp01((px * dx + py * dy) / len2) : 0;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

float sdPolygon(float x, float y, const std::vector<std::pair<float, float>>& points) {
    // Distance to the nearest edge, signed by the even-odd crossing count.
    float best = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        auto [ax, ay] = points[j];
        auto [bx, by] = points[i];
        best = std::min(best, sdSegment(x, y, ax, ay, bx, by, 0));
        // The strict comparison on both ends counts a vertex shared by two edges consistently, and
        // also rules out horizontal edges, so ay - by is never zero here.
        if ((by > y) != (ay > y) && x < (ax - bx) * (y - by) / (ay - by) + bx) inside = !inside;
    }
    return inside ? -best : best;
}

void fill(Image& img, const Shader& shader) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.set(x, y, toRgba(shader(x + 0.5f, y + 0.5f)));
}

void paintOver(Image& img, const Shader& shader) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Color c = shader(x + 0.5f, y + 0.5f);
            if (c.a > 0) img.blend(x, y, toRgba(c));
        }
}

void paintShape(Image& img, const std::function<float(float, float)>& sdf, const Shader& colour) {
    paintOver(img, [&](float x, float y) {
        float cov = coverage(sdf(x, y));
        // Returning zero alpha makes paintOver leave the pixel alone, and colour is not evaluated
        // outside the shape.
        if (cov <= 0) return Color{0, 0, 0, 0};
        Color c = colour(x, y);
        return withAlpha(c, c.a * cov);
    });
}

void premultiply(Image& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Rgba p = img.get(x, y);
            // Adding 127 rounds to nearest. Run this once per image, since a second pass would
            // multiply by alpha again.
            auto mul = [&](uint8_t v) { return uint8_t((v * p.a + 127) / 255); };
            img.set(x, y, {mul(p.r), mul(p.g), mul(p.b), p.a});
        }
}

Image flippedHorizontally(const Image& img) {
    Image out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.set(img.width() - 1 - x, y, img.get(x, y));
    return out;
}
