// The character's skin: every part's outline painted in its own spot of one atlas. The game modulates the
// skin by pure blue or pure red, so all detail is carried in light and dark greys (red and blue alike);
// bold dark outlines keep the parts apart at the 20-pixel size the game draws them.
#include "common/Files.h"
#include "models/Character.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Channels run from 0 to 255 but stay fractional, so several shading factors can be multiplied
// before toRgba rounds once.
struct Colour {
    float r, g, b;
};

Colour grey(float v) {
    return {v, v, v};
}
Colour scaled(Colour c, float s) {
    return {c.r * s, c.g * s, c.b * s};
}

const Colour skinTone{246, 222, 204};
const Colour webbing = grey(108);
const Colour bootLeather = grey(86);

// Smooth value noise in [-1, 1], fixed by its seed.
float latticeValue(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, and negative coordinates convert to unsigned
    // predictably, so a given point and seed yield the same value on every run.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Maps the low 16 bits to the range: 0 gives -1 and 65535 gives 1.
    return float(h & 0xffff) / 32767.5f - 1.0f;
}

float valueNoise(Vec2 p, uint32_t seed) {
    // floor rather than a plain cast, so that negative coordinates land in the right cell: -0.3
    // belongs to cell -1 with fraction 0.7.
    int x0 = int(std::floor(p.x)), y0 = int(std::floor(p.y));
    float fx = p.x - x0, fy = p.y - y0;
    // Eases the fraction (0.25 becomes about 0.16, 0.5 stays) so the slope is zero at lattice
    // points and no creases show between cells.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float top =
        latticeValue(x0, y0, seed) + (latticeValue(x0 + 1, y0, seed) - latticeValue(x0, y0, seed)) * fx;
    float bottom = latticeValue(x0, y0 + 1, seed) +
                   (latticeValue(x0 + 1, y0 + 1, seed) - latticeValue(x0, y0 + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

// Three-tone blotches of camouflage around a base grey.
Colour camouflage(Vec2 p, float base, uint32_t seed) {
    // The coarse layer sets the blotches, the finer one at half strength roughens their edges.
    // Callers use seeds 11 to 17, so the second layer uses 18 to 24 and no two layers share a
    // lattice. A base of 224 yields 200, 224 or 250.
    float n = valueNoise(p * 0.33f, seed) + 0.5f * valueNoise(p * 0.8f, seed + 7);
    if (n > 0.45f) return grey(base + 26);
    if (n < -0.45f) return grey(base - 24);
    return grey(base);
}

bool inBox(Vec2 p, float x0, float y0, float x1, float y1) {
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}
bool inEllipse(Vec2 p, Vec2 c, float rx, float ry) {
    float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    return dx * dx + dy * dy <= 1;
}
// Inside a box's border line of the given width.
bool onBoxEdge(Vec2 p, float x0, float y0, float x1, float y1, float width) {
    // The line lies wholly inside the box: with width 0.7, a box from -4.8 to 1.4 is left open
    // between -4.1 and 0.7.
    return inBox(p, x0, y0, x1, y1) && !inBox(p, x0 + width, y0 + width, x1 - width, y1 - width);
}

// Like the other painters, it takes a point in the part's bone space, the space of its outline,
// and the first test that matches wins. Details lying on top must therefore be tested first.
Colour paintTorso(Vec2 p) {
    if (p.y < 2.2f) {
        if (inBox(p, 4.2f, -0.4f, 7.5f, 1.7f))
            return inBox(p, 5.0f, 0.3f, 6.7f, 1.0f) ? grey(120) : grey(222);
        return webbing;
    }
    // The lighter box is tested only within the strap, so it is cropped to the strap's width
    // although its own limits are wider. The strap comes before the light area at the top and so
    // runs over it.
    if (inBox(p, 2.9f, 2.2f, 4.7f, 22)) return inBox(p, 2.5f, 11.0f, 5.1f, 12.6f) ? grey(205) : webbing;
    if (p.y > 19.4f && p.x > -1.0f) return grey(170);
    if (onBoxEdge(p, -4.8f, 5.0f, 1.4f, 10.0f, 0.7f) || inBox(p, -4.8f, 8.6f, 1.4f, 9.1f)) return grey(112);
    return camouflage(p, 224, 11);
}

Colour paintPelvis(Vec2 p) {
    // Same tone as the torso's lowest band, so the two overlapping parts read as one belt.
    if (p.y > 1.8f) return webbing;
    if (onBoxEdge(p, -4.5f, -3.6f, 0.5f, 0.8f, 0.6f)) return grey(105);
    return camouflage(p, 204, 12);
}

Colour paintHead(Vec2 p) {
    if (inEllipse(p, {4.5f, 6.0f}, 0.85f, 1.25f))
        return inEllipse(p, {4.8f, 6.5f}, 0.35f, 0.4f) ? grey(240) : grey(28);
    if (inBox(p, 3.2f, 7.7f, 6.2f, 8.5f)) return grey(70);  // eyebrow
    if (inBox(p, 4.4f, 2.4f, 6.9f, 2.9f)) return grey(110); // mouth
    // The ear comes before the chin strap and hides its upper end.
    if (inEllipse(p, {-1.6f, 6.2f}, 1.7f, 2.3f))
        return inEllipse(p, {-1.5f, 6.2f}, 0.8f, 1.3f) ? scaled(skinTone, 0.68f) : scaled(skinTone, 0.88f);
    // A slanted line: its centre is at x = -1.6 for y = 7.2 and moves forward by 0.55 per unit
    // down, reaching 1.15 at y = 2.2.
    if (p.y < 7.2f && std::fabs(p.x + 1.6f - (7.2f - p.y) * 0.55f) < 0.45f) return grey(80); // chin strap
    if (p.x < -3.5f && p.y > 4.0f) return grey(110);                                         // cropped hair
    if (p.y < 1.3f) return scaled(skinTone, 0.8f);                                           // neck shadow
    return skinTone;
}

Colour paintHelmet(Vec2 p) {
    // The lens is tested before the strap, which would otherwise cut across it.
    if (inEllipse(p, {6.2f, 13.2f}, 1.7f, 1.7f))
        return inEllipse(p, {6.2f, 13.2f}, 1.05f, 1.05f) ? grey(236) : grey(60);
    if (inBox(p, -9, 12.4f, 9, 14.0f)) return grey(85);            // goggle strap
    // The same grey as the brim, so that rim and brim look like one piece.
    if (p.y < 10.4f) return grey(140);                             // rim
    if (inEllipse(p, {3.6f, 17.0f}, 2.2f, 1.2f)) return grey(222); // highlight
    return camouflage(p, 210, 13);
}

Colour paintBackpack(Vec2 p) {
    if (inBox(p, -9.6f, 4.5f, -8.4f, 19)) return inBox(p, -10.0f, 8.0f, -8.0f, 9.2f) ? grey(200) : webbing;
    if (p.y > 14.8f) return p.y < 15.5f ? grey(100) : grey(160);          // top flap
    if (onBoxEdge(p, -13.0f, 6.0f, -10.3f, 12.5f, 0.6f)) return grey(98); // side pocket
    return grey(196);
}

Colour paintBedroll(Vec2 p) {
    if (std::fabs(p.x + 11.6f) < 0.6f || std::fabs(p.x + 6.4f) < 0.6f) return webbing;
    // Distance from the middle line plus a slight slope to either side, repeated every 1.6 units.
    // The first 0.35 of each period is the darker line.
    float ring = std::fmod(std::fabs(p.y - 20.3f) + std::fabs(p.x + 9.0f) * 0.2f, 1.6f);
    return ring < 0.35f ? grey(190) : grey(228);
}

Colour paintUpperArm(Vec2 p) {
    if (inBox(p, -1.7f, -5.8f, 1.7f, -2.2f)) {
        float v = std::fabs(p.x) * 0.6f + p.y; // two chevrons
        // Adding 10 keeps the argument positive, because fmod takes the sign of its first operand
        // and a negative remainder would always count as stripe. On the centre line, y = -4.2
        // gives 5.8 and remainder 0.2, a stripe; y = -3.5 gives 6.5 and 0.9, the dark ground.
        bool stripe = std::fmod(v + 10.0f, 1.4f) < 0.6f;
        return stripe ? grey(232) : grey(110);
    }
    return camouflage(p, 224, 14);
}

Colour paintForeArm(Vec2 p) {
    if (p.y < -6.6f) return grey(170); // cuff
    if (std::fabs(p.y + 6.3f) < 0.3f) return grey(100);
    return camouflage(p, 224, 15);
}

Colour paintHand(Vec2 p) {
    if (std::fabs(p.x - 1.6f) < 0.25f && p.y < -9.0f) return grey(80);
    return grey(150);
}

Colour paintThigh(Vec2 p) {
    if (inBox(p, -2.6f, -8.6f, 2.2f, -8.0f)) return grey(100);
    if (onBoxEdge(p, -2.6f, -8.6f, 2.2f, -4.0f, 0.55f)) return grey(100);
    return camouflage(p, 204, 16);
}

Colour paintShin(Vec2 p) {
    // The lower shin is painted as the boot's shaft, in the leather tone that paintBoot uses, so
    // the boot seems to continue above the ankle.
    if (p.y < -6.8f) {
        // y is negative here, so its sign is turned for fmod: y = -7.2 leaves 0.2 and is a lace.
        // Laces are tested before the dark top band and cross it.
        if (p.x > 1.0f && std::fmod(-p.y, 1.4f) < 0.55f) return grey(175); // laces
        return p.y > -7.6f ? grey(52) : bootLeather;
    }
    if (inEllipse(p, {0.9f, -0.6f}, 2.6f, 2.2f))
        return inEllipse(p, {0.9f, -0.6f}, 1.9f, 1.5f) ? grey(210) : grey(95);
    return camouflage(p, 204, 17);
}

Colour paintBoot(Vec2 p) {
    if (p.y < -2.5f) return grey(42);              // sole
    if (p.x > 5.0f && p.y < 0.2f) return grey(96); // toe cap
    if (p.x > 0.5f && p.x < 4.5f && std::fmod(p.x, 1.3f) < 0.5f && p.y > -1.2f) return grey(175);
    return bootLeather;
}

// paintPart also asks for points in the margin outside the outline, so every painter has to return
// a colour for any point.
Colour paint(Style style, Vec2 p) {
    switch (style) {
    case Style::Torso:
        return paintTorso(p);
    case Style::Pelvis:
        return paintPelvis(p);
    case Style::Head:
        return paintHead(p);
    case Style::Nose:
        return scaled(skinTone, 0.94f);
    case Style::Helmet:
        return paintHelmet(p);
    case Style::Brim:
        return grey(140);
    case Style::Backpack:
        return paintBackpack(p);
    case Style::Bedroll:
        return paintBedroll(p);
    case Style::Antenna:
        return p.y > 32.8f ? grey(220) : grey(64);
    case Style::UpperArm:
        return paintUpperArm(p);
    case Style::ForeArm:
        return paintForeArm(p);
    case Style::Hand:
        return paintHand(p);
    case Style::Thigh:
        return paintThigh(p);
    case Style::Shin:
        return paintShin(p);
    case Style::Boot:
        return paintBoot(p);
    }
    return grey(128);
}

// Signed distance to a convex outline, positive inside.
float insideDistance(const Outline& o, Vec2 p) {
    float d = 1e30f;
    for (size_t i = 0; i < o.size(); ++i) {
        Vec2 a = o[i], b = o[(i + 1) % o.size()];
        Vec2 e = b - a;
        float len = std::sqrt(e.x * e.x + e.y * e.y);
        // A repeated point makes an edge without length, which would mean dividing by zero.
        if (len <= 0) continue;
        d = std::min(d, (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / len);
    }
    return d;
}

Rgba toRgba(Colour c) {
    // Clamped while still a long, since narrowing to 8 bits first would wrap large or negative
    // values.
    auto channel = [](float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// Pixels around each outline, painted in the part's own colours: the game draws the character so small
// that it samples the skin's 1/16 mipmap, where neighbouring pixels blend into each part.
constexpr int margin = 6;
constexpr float outlineWidth = 0.5f; // model units

void paintPart(Image& skin, const Part& part, const SkinRegion& r) {
    float shadeFar = part.far ? 0.8f : 1.0f;
    int w = int(std::ceil((r.max.x - r.min.x) * skinPixelsPerUnit));
    int h = int(std::ceil((r.max.y - r.min.y) * skinPixelsPerUnit));
    for (int py = -margin; py < h + margin; ++py)
        for (int px = -margin; px < w + margin; ++px) {
            // Takes the pixel's centre back to bone space, the inverse of the mapping in addPart.
            Vec2 p{r.min.x + (px + 0.5f) / skinPixelsPerUnit, r.max.y - (py + 0.5f) / skinPixelsPerUnit};
            float d = insideDistance(part.outline, p);
            // Margin pixels lie beyond the box, hence the clamp; the lower bound of 1 prevents
            // division by a tiny or zero height.
            float height = std::clamp((p.y - r.min.y) / std::max(1.0f, r.max.y - r.min.y), 0.0f, 1.0f);
            // Brightness falls from full at the top to 0.9 at the bottom, and far parts get
            // another 0.8, so the foot of a far part is at 0.72.
            Colour c = scaled(paint(part.style, p), shadeFar * (0.9f + 0.1f * height));
            // Margin pixels have a negative d and keep their plain colour. Inside, a dark line
            // comes first, then shading that climbs from 0.84 to full over 1.2 units: d = 1.1
            // gives 0.92.
            if (d >= 0 && d < outlineWidth)
                c = scaled(c, 0.42f);
            else if (d >= outlineWidth)
                c = scaled(c, 0.84f + 0.16f * std::min(1.0f, (d - outlineWidth) / 1.2f));
            skin.set(r.x + px, r.y + py, toRgba(c));
        }
    Colour side = scaled(paint(part.style, part.outline[0]), 0.7f * shadeFar);
    // Covers 7 by 7 pixels, one beyond the square the side faces use, so filtering at its edge
    // picks up the same colour.
    for (int y = -1; y < 6; ++y)
        for (int x = -1; x < 6; ++x)
            skin.set(r.sideX + x, r.sideY + y, toRgba(side));
}

} // namespace

// Results are stored by part index; only the packing follows the sorted order. Each outline needs
// at least one point, because boxOf starts from the first.
std::vector<SkinRegion> layoutSkin(const std::vector<Part>& parts, int size) {
    std::vector<SkinRegion> regions(parts.size());
    std::vector<size_t> order(parts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto boxOf = [&](size_t i, Vec2& lo, Vec2& hi) {
        lo = hi = parts[i].outline[0];
        for (Vec2 p : parts[i].outline) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    };
    auto heightOf = [&](size_t i) {
        Vec2 lo, hi;
        boxOf(i, lo, hi);
        return hi.y - lo.y;
    };
    // Tallest first, so that low boxes can fill in beside high ones. The stable sort keeps ties,
    // such as matching near and far limbs, in list order and the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return heightOf(a) > heightOf(b); });

    // Skyline packing: each box (outline, margins and side patch) goes where its top ends lowest.
    const int sidePatch = 8; // the side patch and its border sit right of each outline
    // For every pixel column, the first row still free below all boxes placed so far.
    std::vector<int> skyline(size_t(size), 0);
    for (size_t i : order) {
        Vec2 lo, hi;
        boxOf(i, lo, hi);
        int w = int(std::ceil((hi.x - lo.x) * skinPixelsPerUnit));
        int h = int(std::ceil((hi.y - lo.y) * skinPixelsPerUnit));
        int boxW = w + 2 * margin + sidePatch, boxH = h + 2 * margin;
        // Starting at size means a full column range is never chosen. The strict comparison below
        // picks the leftmost of equally good places.
        int bestX = -1, bestY = size;
        for (int x = 0; x + boxW <= size; ++x) {
            int y = *std::max_element(skyline.begin() + x, skyline.begin() + x + boxW);
            if (y < bestY) bestX = x, bestY = y;
        }
        if (bestX < 0 || bestY + boxH > size) fail("the character's parts do not fit on its skin");
        // The whole width rises to the new bottom, so any gap under the box stays unused.
        std::fill(skyline.begin() + bestX, skyline.begin() + bestX + boxW, bestY + boxH);
        // A first box with w = 20 and h = 40 takes 40 by 52 pixels at the origin. Its outline
        // starts at (6, 6), its side patch at (33, 7), and the next box may begin at column 40.
        int x = bestX + margin, y = bestY + margin;
        regions[i] = {x, y, lo, hi, x + w + margin + 1, y + 1};
    }
    return regions;
}

Image paintSkin(const std::vector<Part>& parts, const std::vector<SkinRegion>& regions, int size) {
    // This grey remains in the gaps between boxes. Boxes do not overlap, so the painting order has
    // no effect.
    Image skin(size, size, toRgba(grey(190)));
    for (size_t i = 0; i < parts.size(); ++i)
        paintPart(skin, parts[i], regions[i]);
    return skin;
}
