// HUD, bonus and effect pictures. The HUD is drawn with (ONE, ONE_MINUS_SRC_ALPHA), so its pictures
// are stored premultiplied; on an 800 x 600 window one world unit is 40 px wide and 30 px high, so
// pictures shown on square quads are designed at 4:3 and stretched to their square size.
#include "common/Noise.h"
#include "common/Rng.h"
#include "generators.h"
#include "visuals/ContactSheet.h"
#include "visuals/FontFace.h"
#include "visuals/Palette.h"
#include "visuals/Pictures.h"
#include "visuals/SpecialPictures.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace {

// Designs at w x (3/4 h), premultiplies, stretches to w x h: round on screen, square in the file.
Image stretchedToSquare(const Image& design, int size) {
    Image pre = design;
    premultiply(pre);
    return resized(pre, size, size);
}

// A vertical gauge of ten segments, one per health point: segment k fills t = 0.1k .. 0.1(k + 1),
// so the cropped fill always stops in a gap. Drawn 1.52 x 1.52 world units.
const int barW = 128, barH = 96;
const float barLeft = 20, barRight = 108;

float segmentDistance(float x, float y, int k) {
    float rowH = barH / 10.0f;
    float top = barH - rowH * (k + 1), bottom = barH - rowH * k;
    return sdBox(x, y, (barLeft + barRight) / 2, (top + bottom) / 2, (barRight - barLeft) / 2,
                 rowH / 2 - 1.1f, 2.0f);
}

float barFrameDistance(float x, float y) {
    return sdBox(x, y, barW / 2.0f, barH / 2.0f, 60, 46.5f, 10);
}

} // namespace

Image emptyLifebar() {
    Image img(barW, barH);
    paintShape(img, barFrameDistance, [](float, float) { return ink; });
    paintShape(
        img, [](float x, float y) { return barFrameDistance(x, y) + 3; },
        [](float, float y) { return mix(rgb(0x2B3245), rgb(0x161A26), y / barH); });
    for (int k = 0; k < 10; ++k)
        paintShape(
            img, [k](float x, float y) { return segmentDistance(x, y, k); },
            [k](float, float y) {
                float rowTop = barH - barH / 10.0f * (k + 1);
                return mix(rgb(0x0B0D14), rgb(0x3A4258), (y - rowTop) / (barH / 10.0f));
            });
    return stretchedToSquare(img, 128);
}

Image filledLifebar(Color light, Color main, Color dark) {
    Image img(barW, barH);
    for (int k = 0; k < 10; ++k)
        paintShape(
            img, [k](float x, float y) { return segmentDistance(x, y, k) + 0.3f; },
            [=](float x, float y) {
                float rowH = barH / 10.0f, rowTop = barH - rowH * (k + 1);
                float v = (y - rowTop) / rowH;
                Color c = mix(mix(light, main, v * 1.6f), dark, (v - 0.6f) * 2.2f);
                float shine = std::max(0.0f, 1 - std::fabs(x - 38) / 14) * (1 - v) * 0.7f;
                return mix(c, white, shine);
            });
    return stretchedToSquare(img, 128);
}

// Corner panel, 3.8 x 3.8 world units: a card over the lower left holding the life bar, the ammo
// icon, a dark slot for the additive ammo counter and a star badge. Red's panel reaches past the
// window's right edge (it starts at x = 17), so everything stays left of 2.95 units; the rest and
// the upper part are transparent so that players standing behind show through.
Image panel(Color light, Color main, Color dark) {
    const int w = 256, h = 192;
    const float unitX = w / 3.8f, unitY = h / 3.8f;
    auto px = [=](float localX) { return localX * unitX; };
    auto py = [=](float localY) { return h - localY * unitY; };
    Image img(w, h);
    const float right = px(2.95f), top = py(2.05f);
    auto card = [=](float x, float y) {
        return sdBox(x, y, right / 2, (top + h) / 2, right / 2 - 3, (h - top) / 2 - 3, 16);
    };
    paintShape(img, card, [](float, float) { return ink; });
    paintShape(
        img, [=](float x, float y) { return card(x, y) + 4; },
        [=](float, float y) {
            float v = (y - top) / (h - top);
            return withAlpha(mix(mix(light, main, v * 2.5f), dark, v * 1.4f - 0.3f), 0.92f);
        });
    // Gloss band along the card's top edge.
    paintShape(
        img, [=](float x, float y) { return sdBox(x, y, right / 2, top + 12, right / 2 - 16, 4, 4); },
        [](float, float) { return withAlpha(white, 0.35f); });
    // Dark slot behind the ammo counter (text is added light, so it needs a dark ground).
    paintShape(
        img, [=](float x, float y) { return sdBox(x, y, px(2.4f), py(0.6f), px(0.45f), 0.36f * unitY, 9); },
        [](float, float) { return rgb(0x0A0C14, 0.85f); });
    // Recess for the life bar.
    paintShape(
        img, [=](float x, float y) { return sdBox(x, y, px(1.04f), py(1.04f), px(0.84f), 0.84f * unitY, 9); },
        [](float, float) { return rgb(0x0A0C14, 0.55f); });
    // Star badge: the artillery insignia, in the player's light colour.
    float bx = px(2.4f), by = py(1.45f);
    std::vector<std::pair<float, float>> star;
    for (int k = 0; k < 10; ++k) {
        float a = -pi / 2 + k * pi / 5, r = k % 2 ? 9.5f : 22;
        star.push_back({bx + std::cos(a) * r, by + std::sin(a) * r});
    }
    paintShape(
        img, [=](float x, float y) { return sdCircle(x, y, bx, by, 27); }, [](float, float) { return ink; });
    paintShape(
        img, [=](float x, float y) { return sdCircle(x, y, bx, by, 23.5f); },
        [=](float, float y) { return mix(main, dark, (y - by + 24) / 48); });
    paintShape(
        img, [&](float x, float y) { return sdPolygon(x, y, star); },
        [=](float, float y) { return mix(white, light, (y - by + 20) / 40); });
    return stretchedToSquare(img, 256);
}

// The ammo icon and the projectile sprite: a glossy ball, cool grey so that tinting by the player
// colour (HUD) or adding only its red (projectile) both read. Its blue-first file order is what the
// TGA byte swap undoes.
Image circle() {
    const int w = 64, h = 48;
    Image img(w, h);
    float cx = w / 2.0f, cy = h / 2.0f, r = 22;
    paintShape(
        img, [=](float x, float y) { return sdCircle(x, y, cx, cy, r); },
        [=](float x, float y) {
            float d = std::hypot(x - (cx - 7), y - (cy - 8)) / (r * 1.7f);
            Color body = mix(rgb(0xFFFFFF), rgb(0x8C96B4), d);
            float rim = smoothstep(r - 5, r, std::hypot(x - cx, y - cy));
            return mix(body, rgb(0x4A5370), rim * 0.8f);
        });
    paintShape(
        img, [=](float x, float y) { return sdEllipse(x, y, cx - 8, cy - 9, 7, 4.5f); },
        [](float, float) { return withAlpha(white, 0.9f); });
    return stretchedToSquare(img, 64);
}

// The title logo: only the lower 80 % of the picture is shown, on 5 x 5 world units (200 x 150 px),
// tinted by a pulsing red; so the design is in light and dark, not in hue.
Image logo() {
    const int size = 512, top = 103; // rows above `top` are never shown
    Image img(size, size);
    float cx = size / 2.0f, cy = top + (size - top) / 2.0f + 10;
    // A burst behind the word.
    paintShape(
        img,
        [=](float x, float y) {
            float a = std::atan2(y - cy, (x - cx) * 0.62f);
            float r = 150 + 38 * std::cos(a * 9) + 16 * std::cos(a * 5 + 1);
            return std::hypot((x - cx) * 0.62f, y - cy) - r * 0.78f;
        },
        [=](float x, float y) {
            float d = std::hypot((x - cx) * 0.62f, y - cy) / 150;
            return mix(rgb(0xFFF3B0), rgb(0xFF8A1E), d);
        });
    FontFace font(dejaVuSansBold, 118);
    const std::string word = "ZAPRA";
    const float bounce[] = {-14, 10, -6, 12, -12};
    float pen = cx - font.textWidth(word) / 2, base = cy + 44;
    // Letter masks first: the outline is the mask grown by a disc, the bevel its vertical gradient.
    Image mask(size, size);
    for (size_t i = 0; i < word.size(); ++i) {
        font.drawText(mask, std::string(1, word[i]), pen, base + bounce[i], white);
        pen += font.glyph(word[i]).advance;
    }
    const int grow = 9;
    Image outline(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float best = 0;
            for (int dy = -grow; dy <= grow && best < 1; ++dy)
                for (int dx = -grow; dx <= grow; ++dx) {
                    float d = std::hypot(float(dx), float(dy));
                    if (d > grow + 0.5f) continue;
                    float a = mask.get(x + dx, y + dy).a / 255.0f * clamp01(grow + 0.5f - d);
                    best = std::max(best, a);
                }
            outline.set(x, y, toRgba(withAlpha(ink, best)));
        }
    paintOver(img,
              [&](float x, float y) { return fromRgba(outline.get(int(x), int(y) + 7)); }); // drop shadow
    paintOver(img, [&](float x, float y) { return fromRgba(outline.get(int(x), int(y))); });
    paintOver(img, [&](float x, float y) {
        float a = mask.get(int(x), int(y)).a / 255.0f;
        float v = (y - (base - 130)) / 150;
        Color c = mix(white, rgb(0xC9D2E0), v * 1.4f - 0.3f);
        return withAlpha(c, a);
    });
    for (int y = 0; y < top; ++y)
        for (int x = 0; x < size; ++x)
            img.set(x, y, {0, 0, 0, 0});
    premultiply(img);
    return img;
}

// Bonuses are drawn unblended on a 0.4 x 0.4 square: a full opaque crate tile.
static Image crate(Color face, Color faceDark, const std::function<void(Image&)>& emblem) {
    const int w = 64, h = 48;
    Image img(w, h, toRgba(ink));
    paintShape(
        img, [=](float x, float y) { return sdBox(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 3, h / 2.0f - 3, 4); },
        [=](float x, float y) { return mix(face, faceDark, (y / h) * 0.9f + (x / w) * 0.2f); });
    paintShape(
        img, [=](float x, float y) { return sdBox(x, y, w / 2.0f, 7, w / 2.0f - 7, 1.5f, 1.5f); },
        [](float, float) { return withAlpha(white, 0.45f); });
    emblem(img);
    return resized(img, 64, 64);
}

Image healthBonus() {
    return crate(rgb(0xFFFFFF), rgb(0xC8CFDC), [](Image& img) {
        auto cross = [](float x, float y, float grow) {
            return std::min(sdBox(x, y, 32, 25, 6 + grow, 15 + grow, 2),
                            sdBox(x, y, 32, 25, 18 + grow, 5.5f + grow, 2));
        };
        paintShape(
            img, [&](float x, float y) { return cross(x, y, 2.5f); }, [](float, float) { return ink; });
        paintShape(
            img, [&](float x, float y) { return cross(x, y, 0); },
            [](float, float y) { return mix(rgb(0xFF5347), rgb(0xC4160C), (y - 10) / 30); });
    });
}

Image ammoBonus() {
    return crate(olive, oliveDark, [](Image& img) {
        for (int i = 0; i < 3; ++i) {
            float cx = 19 + i * 13.0f;
            auto shell = [cx](float x, float y, float grow) {
                float body = sdBox(x, y, cx, 29, 4.5f + grow, 11 + grow, 1.5f);
                float tip = sdCircle(x, y, cx, 17.5f, 4.5f + grow);
                return std::min(body, std::max(tip, y - 19));
            };
            paintShape(
                img, [&](float x, float y) { return shell(x, y, 2); }, [](float, float) { return ink; });
            paintShape(
                img, [&](float x, float y) { return shell(x, y, 0); },
                [cx](float x, float y) {
                    Color c = y < 19 ? mix(rgb(0xE8E8E8), rgb(0x9096A0), (x - cx + 4) / 9)
                                     : mix(gold, goldDark, (x - cx + 4) / 9);
                    return y > 36 ? scaled(c, 0.75f) : c;
                });
        }
    });
}

// Scorch: drawn 5 x 5 units with (ONE_MINUS_DST_ALPHA, ONE_MINUS_SRC_COLOR), so brightness here is
// how much the ground darkens; black leaves it alone. The mark itself is about 1.5 units across.
Image scorch() {
    const int size = 256;
    Noise noise(17, 8);
    Image img(size, size, {0, 0, 0, 255});
    fill(img, [&](float x, float y) {
        float dx = (x - size / 2.0f) / size, dy = (y - size / 2.0f) / size;
        float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        float edge = 0.13f + 0.04f * float(noise.fbm(std::cos(a) * 2 + 4, std::sin(a) * 2 + 4, 3) - 0.5f) * 2;
        float streaks = std::pow(std::max(0.0f, std::cos(a * 7 + 0.5f)), 8.0f) * 0.05f;
        float body = 1 - smoothstep(edge * 0.45f, edge + streaks, r);
        float grain = 0.75f + 0.25f * float(noise.fbm(x / 16, y / 16, 3));
        float v = 0.88f * body * grain;
        return Color{v, v, v, 1};
    });
    return img;
}

// Blood: 1 x 1 unit, added as red light; only brightness matters, so it is grey (which also keeps
// the BMP's blue-first byte order from mattering).
Image blood() {
    const int size = 64;
    const float c = size / 2.0f;
    Rng rng(23);
    Noise noise(29, 4);
    struct Drop {
        float x, y, r;
    };
    std::vector<Drop> drops;
    for (int i = 0; i < 11; ++i) {
        float a = float(rng.range(0, 2 * pi)), d = float(rng.range(13, 24));
        drops.push_back(
            {c + std::cos(a) * d, c + std::sin(a) * d, float(rng.range(1.0, 2.8)) * (1.25f - d / 45)});
    }
    auto splash = [&](float x, float y) {
        // An irregular middle, droplets thrown out and thin streaks that lead to some of them.
        float a = std::atan2(y - c, x - c);
        float edge =
            10 + 4.5f * (float(noise.fbm(std::cos(a) * 1.5f + 2, std::sin(a) * 1.5f + 2, 3)) - 0.5f) * 2;
        float d = std::hypot(x - c, y - c) - edge;
        for (size_t k = 0; k < drops.size(); ++k) {
            d = std::min(d, sdCircle(x, y, drops[k].x, drops[k].y, drops[k].r));
            if (k % 2 == 0)
                d = std::min(d, sdSegment(x, y, c, c, drops[k].x, drops[k].y, drops[k].r * 0.45f));
        }
        return d;
    };
    Image img(size, size, {0, 0, 0, 255});
    paintShape(img, splash, [&](float x, float y) {
        float v = 1 - 0.3f * std::hypot(x - c, y - c) / c;
        return Color{v, v, v, 1};
    });
    return img;
}

// A soft puff, white so the particle colour tints it; alpha carries the billows.
Image smoke() {
    const int size = 64;
    Noise noise(31, 4);
    Image img(size, size);
    fill(img, [&](float x, float y) {
        float dx = x / size - 0.5f, dy = y / size - 0.5f;
        float r = std::hypot(dx, dy) * 2;
        float billow = float(noise.fbm(x / 16, y / 16, 4));
        float border = std::min(std::min(x, size - x), std::min(y, size - y));
        float a =
            clamp01((1 - smoothstep(0.35f, 1.0f, r + (billow - 0.5f) * 0.5f)) * (0.55f + billow * 0.6f)) *
            smoothstep(1, 6, border);
        float shade = 0.82f + 0.18f * (1 - y / size);
        return Color{shade, shade, shade, a};
    });
    return img;
}

// A hot ember for the hit burst: a white core, a faint four-pointed glint and a soft halo.
Image spark() {
    const int size = 64;
    Image img(size, size);
    fill(img, [&](float x, float y) {
        float dx = x - size / 2.0f, dy = y - size / 2.0f;
        float r = std::hypot(dx, dy) / (size / 2.0f);
        float ember = 1 - smoothstep(0.3f, 0.55f, r);
        float halo = std::pow(clamp01(1 - r), 2.0f) * 0.6f;
        float glint = std::max(std::exp(-std::fabs(dx) * 0.5f), std::exp(-std::fabs(dy) * 0.5f)) *
                      clamp01(1 - r * 1.3f) * 0.5f;
        float a = clamp01(ember + halo + glint);
        return mix(rgb(0xFFC86A, a), withAlpha(white, a), 1 - smoothstep(0.0f, 0.35f, r) + glint);
    });
    return img;
}

void generateImages(const GenContext& ctx) {
    ContactSheet sheet;
    savePicture(ctx.dataDir, "blue_lifebar.png", filledLifebar(blueLight, blue, blueDark),
                Alpha::Premultiplied, sheet);
    savePicture(ctx.dataDir, "red_lifebar.png", filledLifebar(redLight, red, redDark), Alpha::Premultiplied,
                sheet);
    savePicture(ctx.dataDir, "empty_lifebar.png", emptyLifebar(), Alpha::Premultiplied, sheet);
    savePicture(ctx.dataDir, "blue_panel.png", panel(blueLight, blue, blueDark), Alpha::Premultiplied, sheet);
    savePicture(ctx.dataDir, "red_panel.png", panel(redLight, red, redDark), Alpha::Premultiplied, sheet);
    savePicture(ctx.dataDir, "circle.tga", circle(), Alpha::Premultiplied, sheet);
    savePicture(ctx.dataDir, "logo.png", logo(), Alpha::Premultiplied, sheet);
    savePicture(ctx.dataDir, "health_bonus.png", healthBonus(), Alpha::Opaque, sheet);
    savePicture(ctx.dataDir, "ammo_bonus.png", ammoBonus(), Alpha::Opaque, sheet);
    savePicture(ctx.dataDir, "cluster_crate.png", clusterCrate(), Alpha::Opaque, sheet);
    savePicture(ctx.dataDir, "dirt_crate.png", dirtCrate(), Alpha::Opaque, sheet);
    savePicture(ctx.dataDir, "bounce_crate.png", bouncingCrate(), Alpha::Opaque, sheet);
    savePicture(ctx.dataDir, "cluster_bomb.png", clusterBombSprite(), Alpha::Premultiplied, sheet);
    savePicture(ctx.dataDir, "dirt_bomb.png", dirtBombSprite(), Alpha::Premultiplied, sheet);
    savePicture(ctx.dataDir, "bouncing_rocket.png", bouncingRocketSprite(), Alpha::Premultiplied, sheet);
    savePicture(ctx.dataDir, "brightdot2.bmp", scorch(), Alpha::Opaque, sheet);
    savePicture(ctx.dataDir, "blood.bmp", blood(), Alpha::Opaque, sheet);
    savePicture(ctx.dataDir, "smoke2.tga", smoke(), Alpha::Straight, sheet);
    savePicture(ctx.dataDir, "fx/spark.png", spark(), Alpha::Straight, sheet);
    sheet.write(ctx.previewDir + "/images.png");
}
