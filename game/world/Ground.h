#pragma once
// The ground line the rules of play stand on: 21 height samples over the 20-unit field, sample i
// at x = i, straight between samples. Players, shots and bonuses ask it for the height under them;
// the terrain draws the same samples. World units.
#include <string>

class PropertyFile;

class Ground {
public:
    static const int sampleCount = 21;

    // Height at world x, linear between samples; -1 for x outside 0..20 (or not a number).
    float heightAt(float x) const;
    float sample(int i) const { return i >= 0 && i < sampleCount ? heights[i] : 0.0f; } // 0 outside 0..20
    // Overwrites sample i (0..20) with h; other indices change nothing.
    void setHeight(int i, float h);
    // The map's samples: "h.0" .. "h.20", each plus "addy"; missing keys read as 0. False,
    // changing nothing, with a message naming `name` on standard error, when a sample is not a
    // finite number (the ground would vanish and nothing could land on it).
    bool readMap(const PropertyFile& map, const char* name);
    // The same from a map file's text. False, changing nothing, when the text is malformed.
    bool readMapText(const std::string& text);

private:
    float heights[sampleCount] = {};
};
