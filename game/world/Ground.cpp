/*
 * Keeps one height line in two layers: the map's samples, which are the source, and the fine
 * points computed from them. Queries read the layer in use, while digging and raising change only
 * the fine one. Changing a map sample while the line is fine rebuilds all fine points, which wipes
 * out craters and heaps.
 */
#include "game/world/Ground.h"

#include "engine/resources/PropertyFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
const float fieldWidth = float(Ground::sampleCount - 1);
const float fieldTop = 20;

// Height of the line through `samples` (count of them, `perUnit` a unit) at x within 0..20.
float lineAt(const float* samples, int count, float perUnit, float x) {
    const float at = x * perUnit;
    const int i = int(at);
    // At x = 20 this is already the last sample, returned before the interpolation could read past
    // the end. With 20 samples a unit, x = 2.53 gives 50.6: sample 50 plus 0.6 of the step to 51.
    if (i >= count - 1) return samples[count - 1];
    return samples[i] + (samples[i + 1] - samples[i]) * (at - float(i));
}
} // namespace

float Ground::heightAt(float x) const {
    if (fine && x >= 0 && x <= fieldWidth) return lineAt(fineHeights, fineCount, float(finePerUnit), x);
    return mapHeightAt(x);
}

float Ground::mapHeightAt(float x) const {
    if (!(x >= 0 && x <= fieldWidth)) return -1; // written so that NaN is outside too
    return lineAt(heights, sampleCount, 1, x);
}

float Ground::slopeAt(float x) const {
    if (!(x >= 0 && x <= fieldWidth)) return 0;
    const int count = fine ? fineCount : sampleCount;
    const float perUnit = fine ? float(finePerUnit) : 1.0f;
    const float* samples = fine ? fineHeights : heights;
    // The cap lets x = 20 use the last piece. A rise of 0.1 between fine points, times 20 a unit,
    // is a slope of 2.
    const int i = std::min(int(x * perUnit), count - 2);
    return (samples[i + 1] - samples[i]) * perUnit;
}

void Ground::setHeight(int i, float h) {
    if (i < 0 || i >= sampleCount) return;
    heights[i] = h;
    if (fine) refine();
}

bool Ground::readMap(const PropertyFile& map, const char* name) {
    const float addy = float(map.getFloat("addy"));
    // Collected apart from heights, so a bad value halfway through leaves the old ground whole.
    float read[sampleCount];
    for (int i = 0; i < sampleCount; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "h.%d", i);
        read[i] = float(map.getFloat(key)) + addy;
        if (!std::isfinite(read[i])) {
            std::fprintf(stderr, "%s is not loaded: its height %s (with addy) is not a finite number\n", name,
                         key);
            return false;
        }
    }
    std::copy(read, read + sampleCount, heights);
    if (fine) refine();
    return true;
}

bool Ground::readMapText(const std::string& text) {
    PropertyFile map = PropertyFile::fromText(text);
    if (map.takeStatus() != PropertyOk) return false;
    return readMap(map, "the map");
}

float Ground::mapPointY(int k) const {
    // Point 47 lies in map piece 2, at 7/20 = 0.35 of the way.
    const int i = k / finePerUnit;
    if (i >= sampleCount - 1) return heights[sampleCount - 1];
    const float along = float(k % finePerUnit) / finePerUnit;
    return heights[i] + (heights[i + 1] - heights[i]) * along;
}

void Ground::refine() {
    fine = true;
    for (int k = 0; k < fineCount; ++k)
        fineHeights[k] = mapPointY(k);
}

// Calls reshape(k, half) for every fine point k within `radius` of x, with half the height of the
// circle's chord there.
template <typename Reshape> void Ground::underCircle(float x, float radius, Reshape reshape) {
    if (!fine) return;
    // Rounding inwards takes only points inside the circle: x = 5 with radius 0.52 covers 90 to
    // 110.
    const int first = std::max(0, int(std::ceil((x - radius) * finePerUnit)));
    const int last = std::min(fineCount - 1, int(std::floor((x + radius) * finePerUnit)));
    for (int k = first; k <= last; ++k) {
        const float dx = pointX(k) - x;
        // Float rounding at the rim can make the difference slightly negative, and its root would
        // be NaN.
        reshape(k, std::sqrt(std::max(0.0f, radius * radius - dx * dx)));
    }
}

void Ground::dig(float x, float y, float radius) {
    underCircle(x, radius, [&](int k, float half) {
        fineHeights[k] =
            std::min(fineHeights[k], std::max(y - half, floorHeight)); // ground below the floor stays
    });
}

void Ground::raise(float x, float y, float radius) {
    underCircle(x, radius, [&](int k, float half) {
        // The cap applies to the arc alone, so ground already higher is kept.
        fineHeights[k] = std::max(fineHeights[k], std::min(y + half, fieldTop));
    });
}

float Ground::pointY(int k) const {
    return fine ? fineHeights[k] : heights[k];
}

float Ground::cutDepth(int k) const {
    return fine ? std::max(0.0f, mapPointY(k) - fineHeights[k]) : 0.0f;
}

bool Ground::operator==(const Ground& other) const {
    if (fine != other.fine || !std::equal(heights, heights + sampleCount, other.heights)) return false;
    // After coarsen() the fine array still holds old values, so it counts only while in use.
    return !fine || std::equal(fineHeights, fineHeights + fineCount, other.fineHeights);
}
