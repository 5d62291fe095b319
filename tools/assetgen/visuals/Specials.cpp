// The special shots' pictures: each one's sprite in flight (also the corner panel's sign of the
// special loaded) and the crate that holds it. One painter per special draws it at any place and
// size, so the crate shows the very shape that flies. Sprites are premultiplied and drawn with
// (ONE, ONE_MINUS_SRC_ALPHA); crates are opaque tiles like the other bonuses.
#include "common/Noise.h"
#include "generators.h"
#include "visuals/ContactSheet.h"
#include "visuals/Palette.h"
#include "visuals/SpecialPictures.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace {

const Color iron = rgb(0x3A3F4C), ironLight = rgb(0x8F98AE);
const Color earth = rgb(0x8A5A32), earthDark = rgb(0x4A2E17), earthLight = rgb(0xC08A55);
const Color grass = rgb(0x5DAE3B);
const Color rocketGreen = rgb(0x35B86A), rocketGreenDark = rgb(0x176B3A);
const Color rubber = rgb(0xFFD23A), rubberDark = rgb(0xC78A00);

// A round iron bomb with a gold band of segments and a short fuse cap: it breaks into pieces.
void paintCluster(Image& img, float cx, float cy, float r) {
    paintShape(
        img,
        [=](float x, float y) { return sdBox(x, y, cx, cy - r * 1.05f, r * 0.28f, r * 0.22f, r * 0.06f); },
        [](float, float) { return ink; });
    paintShape(
        img, [=](float x, float y) { return sdCircle(x, y, cx, cy, r); }, [](float, float) { return ink; });
    paintShape(
        img, [=](float x, float y) { return sdCircle(x, y, cx, cy, r * 0.86f); },
        [=](float x, float y) {
            const float d = std::hypot(x - (cx - r * 0.3f), y - (cy - r * 0.35f)) / (r * 1.5f);
            return mix(ironLight, iron, d);
        });
    // The band: five gold segments with dark seams, the bomblets to come.
    for (int k = 0; k < 5; ++k) {
        const float sx = cx + (float(k) - 2) * r * 0.34f;
        paintShape(
            img,
            [=](float x, float y) { return sdBox(x, y, sx, cy + r * 0.1f, r * 0.13f, r * 0.2f, r * 0.05f); },
            [=](float, float y) { return mix(gold, goldDark, (y - cy) / r + 0.3f); });
    }
    paintShape(
        img,
        [=](float x, float y) {
            return sdEllipse(x, y, cx - r * 0.35f, cy - r * 0.42f, r * 0.22f, r * 0.14f);
        },
        [](float, float) { return withAlpha(white, 0.75f); });
}

// A lumpy clod of earth with grass on top: it raises ground where it lands.
void paintDirt(Image& img, float cx, float cy, float r) {
    Noise noise(41, 4);
    auto clod = [=, &noise](float x, float y, float grow) {
        const float a = std::atan2(y - cy, x - cx);
        const float wobble =
            0.16f * float(noise.fbm(std::cos(a) * 1.6f + 3, std::sin(a) * 1.6f + 3, 3) - 0.5f) * 2;
        return std::hypot(x - cx, y - cy) - r * (0.95f + wobble) - grow;
    };
    paintShape(
        img, [&](float x, float y) { return clod(x, y, 0); }, [](float, float) { return ink; });
    paintShape(
        img, [&](float x, float y) { return clod(x, y, -r * 0.14f); },
        [=, &noise](float x, float y) {
            const float grain = float(noise.fbm(x / (r * 0.25f), y / (r * 0.25f), 3));
            const Color base = mix(earthLight, earth, (y - cy) / r + 0.6f);
            return mix(base, earthDark, std::max(0.0f, grain - 0.55f) * 1.6f);
        });
    for (int k = 0; k < 4; ++k) {
        const float bx = cx + (float(k) - 1.5f) * r * 0.35f;
        paintShape(
            img,
            [=](float x, float y) {
                return sdSegment(x, y, bx, cy - r * 0.62f, bx + r * 0.12f * float(k % 2 ? 1 : -1),
                                 cy - r * 1.05f, r * 0.07f);
            },
            [](float, float) { return grass; });
    }
}

// A green rocket pointing right, its nose a fat yellow rubber ball: it bounces off the ground.
void paintBouncing(Image& img, float cx, float cy, float length) {
    const float h = length * 0.36f, bodyLeft = cx - length * 0.42f, bodyRight = cx + length * 0.2f;
    const float noseX = cx + length * 0.32f, noseR = h * 0.62f;
    auto body = [=](float x, float y) {
        return sdBox(x, y, (bodyLeft + bodyRight) / 2, cy, (bodyRight - bodyLeft) / 2, h * 0.38f, h * 0.2f);
    };
    const std::vector<std::pair<float, float>> fin = {{bodyLeft - length * 0.08f, cy - h * 0.95f},
                                                      {bodyLeft + length * 0.2f, cy - h * 0.3f},
                                                      {bodyLeft + length * 0.2f, cy + h * 0.3f},
                                                      {bodyLeft - length * 0.08f, cy + h * 0.95f},
                                                      {bodyLeft + length * 0.02f, cy}};
    paintShape(
        img, [&](float x, float y) { return sdPolygon(x, y, fin) - 2.0f; }, [](float, float) { return ink; });
    paintShape(
        img, [&](float x, float y) { return sdPolygon(x, y, fin); },
        [=](float, float y) { return mix(red, redDark, std::fabs(y - cy) / h); });
    paintShape(
        img, [&](float x, float y) { return body(x, y) - 2.0f; }, [](float, float) { return ink; });
    paintShape(img, body, [=](float, float y) {
        return mix(mix(white, rocketGreen, (y - (cy - h * 0.38f)) / (h * 0.3f)), rocketGreenDark,
                   (y - cy) / (h * 0.4f));
    });
    paintShape(
        img, [=](float x, float y) { return sdCircle(x, y, noseX, cy, noseR + 2.0f); },
        [](float, float) { return ink; });
    paintShape(
        img, [=](float x, float y) { return sdCircle(x, y, noseX, cy, noseR); },
        [=](float x, float y) {
            return mix(rubber, rubberDark,
                       std::hypot(x - (noseX - noseR * 0.3f), y - (cy - noseR * 0.3f)) / (noseR * 1.6f));
        });
    paintShape(
        img,
        [=](float x, float y) {
            return sdEllipse(x, y, noseX - noseR * 0.3f, cy - noseR * 0.4f, noseR * 0.3f, noseR * 0.18f);
        },
        [](float, float) { return withAlpha(white, 0.8f); });
}

// Sprites are designed at 4:3 (a world unit is 40 x 30 pixels at 800 x 600) and stretched to
// their texture's size.
Image sprite(int w, int h, int fileW, int fileH, const std::function<void(Image&)>& paint) {
    Image img(w, h);
    paint(img);
    premultiply(img);
    return resized(img, fileW, fileH);
}

// A wooden crate tile with the special painted on a light card.
Image crate(const std::function<void(Image&)>& emblem) {
    const int w = 64, h = 48;
    const Color wood = rgb(0xC9924E), woodDark = rgb(0x7A5128);
    Image img(w, h, toRgba(ink));
    paintShape(
        img, [=](float x, float y) { return sdBox(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 3, h / 2.0f - 3, 4); },
        [=](float x, float y) { return mix(wood, woodDark, (y / h) * 0.8f + (x / w) * 0.2f); });
    for (float plank : {16.0f, 32.0f})
        paintShape(
            img, [=](float x, float y) { return sdBox(x, y, w / 2.0f, plank, w / 2.0f - 4, 0.8f, 0.5f); },
            [=](float, float) { return withAlpha(woodDark, 0.8f); });
    paintShape(
        img, [=](float x, float y) { return sdBox(x, y, w / 2.0f, h / 2.0f, 24, 17, 5); },
        [](float, float y) { return mix(rgb(0xFFF4DC), rgb(0xE8D2A8), y / 48); });
    emblem(img);
    return resized(img, 64, 64);
}

} // namespace

Image clusterBombSprite() {
    return sprite(64, 48, 64, 64, [](Image& img) { paintCluster(img, 32, 26, 19); });
}

Image dirtBombSprite() {
    return sprite(64, 48, 64, 64, [](Image& img) { paintDirt(img, 32, 26, 19); });
}

// Drawn 0.8 x 0.4 world units: 32 x 12 pixels at 800 x 600.
Image bouncingRocketSprite() {
    return sprite(128, 48, 128, 64, [](Image& img) { paintBouncing(img, 58, 24, 100); });
}

Image clusterCrate() {
    return crate([](Image& img) { paintCluster(img, 32, 25, 13.5f); });
}

Image dirtCrate() {
    return crate([](Image& img) { paintDirt(img, 32, 26, 13.5f); });
}

Image bouncingCrate() {
    return crate([](Image& img) { paintBouncing(img, 28, 24, 35); });
}
