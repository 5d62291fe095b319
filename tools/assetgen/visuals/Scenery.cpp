/*
 * Paints the map pictures from formulas. The ground textures compute a grey value per pixel from
 * seeded noise and sines, while the decorations are built up from shapes given as signed
 * distances, negative inside, where the minimum of two distances joins the shapes. Later paint
 * covers earlier paint, so the order of the calls in each function decides what is in front. Seeds
 * are fixed here or passed in, so adding, removing or reordering random draws changes the
 * resulting picture.
 */
#include "visuals/Scenery.h"

#include "common/Noise.h"
#include "common/Rng.h"
#include "visuals/Palette.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace palette;

namespace {

const int groundSize = 256;

// Grey detail around 0.85 so that the map colour is seen nearly as chosen.
Color grey(float v) {
    return {v, v, v, 1};
}

// Paints a shape twice: the ink outline (grown by `line` px), then the body. Shapes keep a few
// transparent pixels from every border: the game repeats the texture, so ink on one edge would
// bleed onto the opposite one under filtering.
void inked(Image& img, const std::function<float(float, float)>& sdf, const Shader& body, float line = 3) {
    // Subtracting line moves the zero contour outwards: a point 2 px outside the body has 2 - 3 =
    // -1 and so counts as inside the outline. This gives an even width only if sdf returns real
    // pixel distances.
    paintShape(
        img, [&](float x, float y) { return sdf(x, y) - line; }, [](float, float) { return ink; });
    paintShape(img, sdf, body);
}

} // namespace

Image grassGround() {
    Noise coarse(101, 4), fine(102, 32);
    Image img(groundSize, groundSize);
    fill(img, [&](float x, float y) {
        float u = x / groundSize, v = y / groundSize;
        float patches = float(coarse.fbm(u * 4, v * 4, 3));
        float speck = float(fine.value(u * 32, v * 32));
        // Short vertical blade strokes: a fast noise stretched along y.
        float blades = float(fine.value(u * 64, v * 8));
        // With patches and speck both at 0.5 and no blade, this comes to 0.78 + 0.07 = 0.85; a
        // blade lifts it to 0.93.
        return grey(0.78f + patches * 0.14f + (speck - 0.5f) * 0.1f + (blades > 0.7f ? 0.08f : 0));
    });
    return img;
}

Image soilGround() {
    Noise coarse(111, 4), fine(112, 32), strata(113, 8);
    Image img(groundSize, groundSize);
    fill(img, [&](float x, float y) {
        float u = x / groundSize, v = y / groundSize;
        // Six bands run down the picture. The noise shifts their phase by a fraction of a band so
        // that they waver, and the sine is remapped from -1..1 to 0..1.
        float band = std::sin((v * 6 + float(strata.value(u * 8, v * 2)) * 0.6f) * 2 * pi) * 0.5f + 0.5f;
        float mottled = float(coarse.fbm(u * 4, v * 4, 4));
        // Pebbles are dark spots: nothing below a noise value of 0.7, the full -0.14 from 0.8
        // upwards, and a soft edge between.
        float pebble = -0.14f * smoothstep(0.7f, 0.8f, float(fine.fbm(u * 32, v * 32, 2)));
        return grey(0.74f + band * 0.08f + mottled * 0.14f + pebble);
    });
    return img;
}

Image sandGround() {
    Noise warp(121, 4), grain(122, 64);
    Image img(groundSize, groundSize);
    fill(img, [&](float x, float y) {
        float u = x / groundSize, v = y / groundSize;
        // The factors 8 and 1 are whole numbers, so the sine makes whole cycles across the picture
        // and the ripples meet at opposite edges. The u term slants them by one ripple over the
        // width. A fractional factor would leave a seam.
        float ripple = std::sin((v * 8 + u * 1 + float(warp.fbm(u * 4, v * 4, 3)) * 0.9f) * 2 * pi);
        float g = float(grain.value(u * 64, v * 64));
        return grey(0.84f + ripple * 0.06f + (g - 0.5f) * 0.08f);
    });
    return img;
}

Image rockGround() {
    Noise coarse(131, 4), crack(132, 8), fine(133, 32);
    Image img(groundSize, groundSize);
    fill(img, [&](float x, float y) {
        float u = x / groundSize, v = y / groundSize;
        float slab = float(coarse.fbm(u * 4, v * 4, 3));
        // Cracks where a mid-frequency noise crosses its middle value.
        float c = std::fabs(float(crack.fbm(u * 8, v * 8, 2)) - 0.5f);
        // A crack is darkest on the crossing itself and fades linearly: c = 0 gives -0.3, c =
        // 0.0125 gives -0.15, and from 0.025 on there is none.
        float cracks = c < 0.025f ? -0.3f * (1 - c / 0.025f) : 0;
        // Ten layers down the height; adding slab to the phase bends them along with the large
        // patches of brightness.
        float strata = std::sin((v * 10 + slab * 0.8f) * 2 * pi) * 0.05f;
        return grey(0.76f + slab * 0.16f + strata + cracks +
                    (float(fine.value(u * 32, v * 32)) - 0.5f) * 0.06f);
    });
    return img;
}

Image cloud(Color light, Color shade, unsigned seed, int puffCount) {
    const int w = 256, h = 128;
    Rng rng(seed);
    struct Puff {
        float x, y, r;
    };
    std::vector<Puff> puffs;
    // Spreads the puffs from x = 50 to x = 206 before jitter. Four puffs have a step of 52 and
    // stand at 50, 102, 154 and 206. A count of 1 would divide by zero.
    float step = 156.0f / (puffCount - 1), middle = (puffCount - 1) / 2.0f;
    for (int i = 0; i < puffCount; ++i) {
        float x = 50 + i * step + float(rng.range(-6, 6));
        // The random part shrinks away from the middle, so the cloud tends to bulge there. With
        // four puffs, the outer ones gain at most 16 * 0.5 = 8 px and the inner ones about 13.
        float r =
            (10 + step * 0.5f) + float(rng.range(0, 16)) * (1 - std::fabs(i - middle) / (middle + 1.5f));
        // Larger puffs are centred higher, so their extra size goes mostly into the top of the
        // cloud: a radius of 36 puts the centre at about y = 64.
        puffs.push_back({x, 84 - r * 0.55f, r});
    }
    auto shape = [&](float x, float y) {
        float d = sdBox(x, y, w / 2.0f, 98, 92, 14, 14);
        for (const Puff& p : puffs)
            d = std::min(d, sdCircle(x, y, p.x, p.y, p.r));
        return d;
    };
    Image img(w, h);
    // A rim 2 px wide in half-transparent shade; the body painted next covers all but that edge.
    paintShape(
        img, [&](float x, float y) { return shape(x, y) - 2; },
        [&](float, float) { return withAlpha(shade, 0.5f); });
    paintShape(img, shape, [&](float, float y) { return mix(light, shade, smoothstep(60, 112, y)); });
    // Highlights on the upper puffs.
    for (const Puff& p : puffs)
        paintShape(
            img,
            [&](float x, float y) {
                // The shift is about 0.39 of the radius, and 0.39 + 0.45 = 0.84, so each highlight
                // stays inside its own puff.
                return sdCircle(x, y, p.x - p.r * 0.25f, p.y - p.r * 0.3f, p.r * 0.45f);
            },
            [&](float, float) { return withAlpha(white, 0.35f); });
    return img;
}

Image roundTree() {
    const int w = 128, h = 192;
    Image img(w, h);
    // The half width varies with y, so the trunk widens downwards, from about 7 px near y = 108 to
    // about 11 px near y = 184.
    inked(
        img, [](float x, float y) { return sdBox(x, y, 64, 146, 9 + (y - 146) * 0.05f, 38, 3); },
        [](float x, float) { return mix(rgb(0x9A6232), rgb(0x5E3617), (x - 55) / 18); });
    const float blobs[][3] = {{64, 56, 38}, {38, 82, 28}, {90, 80, 30},
                              {64, 96, 30}, {46, 48, 24}, {84, 44, 24}};
    // The blobs are joined into one distance before inking, so the outline follows the whole
    // crown; inking them one by one would draw lines inside it.
    auto canopy = [&](float x, float y) {
        float d = 1e9f;
        for (const auto& b : blobs)
            d = std::min(d, sdCircle(x, y, b[0], b[1], b[2]));
        return d;
    };
    inked(img, canopy, [](float x, float y) {
        return mix(rgb(0x7ED43A), rgb(0x2F7D22), clamp01((y - 20) / 110 + (x - 40) / 300));
    });
    for (const auto& b : blobs)
        paintShape(
            img,
            [&](float x, float y) {
                return sdCircle(x, y, b[0] - b[2] * 0.3f, b[1] - b[2] * 0.35f, b[2] * 0.35f);
            },
            [](float, float) { return rgb(0xB5F06A, 0.55f); });
    return img;
}

Image pineTree() {
    const int w = 96, h = 192;
    Image img(w, h);
    inked(
        img, [](float x, float y) { return sdBox(x, y, 48, 164, 6, 20, 2); },
        [](float, float) { return rgb(0x6B4222); });
    // Works from the top down, each tier being wider and painted over the lower edge of the one
    // before: the first spans y 10 to 72, the second 44 to 106.
    for (int tier = 0; tier < 4; ++tier) {
        float top = 10 + tier * 34.0f, bottom = top + 62, half = 18 + tier * 7.0f;
        auto tri = [=](float x, float y) {
            // A triangle as the intersection of two slanted half-planes and a floor.
            float slope = half / (bottom - top);
            // The bracket measures sideways; dividing by the square root turns it into the
            // distance at right angles to the slanted side, so the ink there is as thick as on the
            // floor.
            float side = (std::fabs(x - 48) - (y - top) * slope) / std::sqrt(1 + slope * slope);
            return std::max(std::max(side, y - bottom), top - y);
        };
        inked(img, tri, [=](float x, float y) {
            return mix(rgb(0x3FA35A), rgb(0x1C5A35),
                       clamp01((y - top) / (bottom - top) * 0.8f + (x - 30) / 120));
        });
    }
    return img;
}

Image rock() {
    const int w = 128, h = 80;
    Image img(w, h);
    auto shape = [](float x, float y) {
        return std::min(sdEllipse(x, y, 60, 46, 48, 26), sdEllipse(x, y, 84, 54, 34, 18));
    };
    inked(img, shape, [](float x, float y) {
        return mix(rgb(0xB8B6C2), rgb(0x5E5C6C), clamp01((y - 24) / 56 + (x - 30) / 200));
    });
    paintShape(
        img, [](float x, float y) { return sdEllipse(x, y, 46, 33, 16, 7); },
        [](float, float) { return withAlpha(white, 0.45f); });
    paintShape(
        img, [](float x, float y) { return sdSegment(x, y, 70, 36, 78, 56, 1.2f); },
        [](float, float) { return withAlpha(ink, 0.6f); });
    return img;
}

Image cactus() {
    const int w = 96, h = 160;
    Image img(w, h);
    auto shape = [](float x, float y) {
        float trunk = sdBox(x, y, 48, 88, 13, 62, 12);
        float leftArm = std::min(sdBox(x, y, 28, 86, 10, 7, 6), sdBox(x, y, 22, 68, 7, 22, 7));
        float rightArm = std::min(sdBox(x, y, 66, 100, 10, 7, 6), sdBox(x, y, 74, 80, 7, 24, 7));
        return std::min(trunk, std::min(leftArm, rightArm));
    };
    inked(img, shape, [](float x, float) {
        // The cosine repeats about every 7 px in x, which gives upright ribs.
        float ribs = 0.5f + 0.5f * std::cos(x * 0.9f);
        return mix(rgb(0x6CC24A), rgb(0x2E7A3A), ribs * 0.6f);
    });
    return img;
}

namespace {

// A disc with a soft halo: halo in the alpha, so added or blended it glows.
Image glowingDisc(Color disc, Color rim, Color halo, const std::function<float(float, float)>& detail) {
    const int size = 128;
    Image img(size, size);
    fill(img, [&](float x, float y) {
        float r = std::hypot(x - 64, y - 64);
        // The halo falls off with the square of the distance, from 0.6 at the centre to 0 at 63
        // px, just short of the border, so no square edge shows.
        float glowA = std::pow(clamp01(1 - r / 63), 2.0f) * 0.6f;
        return withAlpha(halo, glowA);
    });
    paintShape(
        img, [](float x, float y) { return sdCircle(x, y, 64, 64, 30); },
        [&](float x, float y) {
            // Shading is measured from a point up and left of the disc's centre, so the lower
            // right takes most of the rim colour.
            float r = std::hypot(x - 58, y - 58) / 36;
            return scaled(mix(disc, rim, r), detail(x, y));
        });
    return img;
}

} // namespace

Image moon() {
    return glowingDisc(rgb(0xFFFBE0), rgb(0xD8D2B0), rgb(0xCFE0FF), [](float x, float y) {
        const float craters[][3] = {{54, 56, 6}, {74, 70, 8}, {60, 80, 4}, {78, 50, 4}};
        float v = 1;
        for (const auto& c : craters)
            v -= 0.12f * (1 - smoothstep(c[2] - 1, c[2] + 1, std::hypot(x - c[0], y - c[1])));
        return v;
    });
}

Image sun() {
    return glowingDisc(rgb(0xFFF6B0), rgb(0xFFB02E), rgb(0xFFB84A), [](float, float) { return 1.0f; });
}

Image stars() {
    const int w = 256, h = 128;
    Rng rng(141);
    Image img(w, h);
    for (int i = 0; i < 70; ++i) {
        // The margin of 8 px exceeds the largest reach, 1.6 + 4 = 5.6, so no dot is cut off at a
        // border.
        float x = float(rng.range(8, w - 8)), y = float(rng.range(8, h - 8)), r = float(rng.range(0.6, 1.6));
        float twinkle = float(rng.range(0.5, 1.0));
        paintOver(img, [&](float px, float py) {
            float d = std::hypot(px - x, py - y);
            if (d > r + 4) return Color{0, 0, 0, 0};
            // Alpha reaches 0 at 1.2 * (r + 0.5), for example 1.8 px for r = 1, well inside the
            // cut-off above.
            return Color{1, 1, 0.9f, clamp01(twinkle * (1.2f - d / (r + 0.5f)))};
        });
    }
    return img;
}
