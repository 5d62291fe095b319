#pragma once
// Painting helpers for the generated pictures: float colours, anti-aliased shapes from signed
// distances, and whole-image passes. Pixel coordinates are in pixels, (0, 0) the top-left corner,
// y growing downwards, pixel centres at +0.5.
#include "common/Image.h"

#include <functional>
#include <utility>
#include <vector>

constexpr float pi = 3.14159265f;

struct Color {
    float r, g, b, a; // 0..1, straight (not premultiplied) alpha
};

Color rgb(int hex, float alpha = 1.0f); // 0xRRGGBB
Color mix(Color a, Color b, float t);   // t 0..1 (clamped)
Color withAlpha(Color c, float alpha);
Color scaled(Color c, float factor); // rgb times factor, alpha kept
Rgba toRgba(Color c);                // clamps to 0..255
Color fromRgba(Rgba c);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);
float coverage(float signedDistance); // 1 inside, 0 outside, a one-pixel soft edge

// Signed distances in pixels: negative inside.
float sdCircle(float x, float y, float cx, float cy, float radius);
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry); // approximate
float sdBox(float x, float y, float cx, float cy, float halfW, float halfH, float corner);
float sdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
float sdPolygon(float x, float y, const std::vector<std::pair<float, float>>& points); // any simple polygon

using Shader = std::function<Color(float x, float y)>;

void fill(Image& img, const Shader& shader);      // every pixel becomes shader(centre)
void paintOver(Image& img, const Shader& shader); // "over" compositing of shader(centre)
// Paints colour over the pixels with coverage from a signed distance field.
void paintShape(Image& img, const std::function<float(float x, float y)>& sdf, const Shader& colour);
void premultiply(Image& img); // rgb *= alpha, for images drawn with (ONE, ONE_MINUS_SRC_ALPHA)
Image flippedHorizontally(const Image& img);
// Scales src into a w x h picture by averaging (shrinking) or bilinear sampling (growing).
Image resized(const Image& src, int w, int h);
