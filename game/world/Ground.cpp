#include "game/world/Ground.h"

#include "engine/resources/PropertyFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
const float fieldWidth = float(Ground::sampleCount - 1);
}

float Ground::heightAt(float x) const {
    if (!(x >= 0 && x <= fieldWidth)) return -1; // written so that NaN is outside too
    const int i = int(x);
    if (i == sampleCount - 1) return heights[i];
    return heights[i] + (heights[i + 1] - heights[i]) * (x - float(i));
}

void Ground::setHeight(int i, float h) {
    if (i >= 0 && i < sampleCount) heights[i] = h;
}

bool Ground::readMap(const PropertyFile& map, const char* name) {
    const float addy = float(map.getFloat("addy"));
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
    return true;
}

bool Ground::readMapText(const std::string& text) {
    PropertyFile map = PropertyFile::fromText(text);
    if (map.takeStatus() != PropertyOk) return false;
    return readMap(map, "the map");
}
