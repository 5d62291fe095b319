#pragma once
// The ground line the rules of play stand on: 21 map samples over the 20-unit field, sample i at
// x = i, straight between samples. When shots dig craters the line is made fine (refine): 401
// samples 0.05 units apart, interpolated from the map's, which digging lowers along round arcs
// and raising lifts (the map's samples stay, so a new round starts on the map's ground). Players,
// shots and bonuses ask it for the height under them; the terrain draws the same line. World units.
#include <string>

class PropertyFile;

class Ground {
public:
    static const int sampleCount = 21;
    static const int finePerUnit = 20; // fine samples per world unit
    static const int fineCount = (sampleCount - 1) * finePerUnit + 1;
    static constexpr float floorHeight = 0.5f; // digging never goes below it

    // Height at world x, linear between samples (the fine ones once refined); -1 for x outside
    // 0..20 (or not a number).
    float heightAt(float x) const;
    // Rise per unit across of the line's piece under x (the piece to the right at a point where two
    // meet, the last piece at 20); 0 outside 0..20.
    float slopeAt(float x) const;
    float sample(int i) const { return i >= 0 && i < sampleCount ? heights[i] : 0.0f; } // 0 outside 0..20
    // Height of the map's own line at x, before anything was dug or raised; -1 outside 0..20.
    float mapHeightAt(float x) const;
    // Overwrites map sample i (0..20) with h; other indices change nothing. A fine line is made
    // again from the map's samples (its craters are filled).
    void setHeight(int i, float h);
    // The map's samples: "h.0" .. "h.20", each plus "addy"; missing keys read as 0. False,
    // changing nothing, with a message naming `name` on standard error, when a sample is not a
    // finite number (the ground would vanish and nothing could land on it). A fine line follows.
    bool readMap(const PropertyFile& map, const char* name);
    // The same from a map file's text. False, changing nothing, when the text is malformed.
    bool readMapText(const std::string& text);

    // Makes the line fine, interpolated from the map's samples (craters filled).
    void refine();
    // Back to the map's own samples (the fine line, with what was dug and raised, is dropped).
    void coarsen() { fine = false; }
    bool isFine() const { return fine; }
    // Lowers the line to the lower arc of the circle at (x, y) with `radius`, never below
    // floorHeight; ground under the arc stays. Only a fine line is dug.
    void dig(float x, float y, float radius);
    // Lifts the line to the upper arc of the circle, never above the field's top (20). Only a
    // fine line is raised.
    void raise(float x, float y, float radius);

    // The points the line runs through, left to right: the map's samples, or the fine ones.
    int pointCount() const { return fine ? fineCount : sampleCount; }
    float pointX(int k) const { return fine ? float(k) / finePerUnit : float(k); }
    float pointY(int k) const; // 0 <= k < pointCount()
    // How far point k lies below the map's line (dug away); 0 where it was not dug.
    float cutDepth(int k) const;
    bool operator==(const Ground& other) const;
    bool operator!=(const Ground& other) const { return !(*this == other); }

private:
    float mapPointY(int fineIndex) const;
    template <typename Reshape> void underCircle(float x, float radius, Reshape reshape);

    float heights[sampleCount] = {};
    bool fine = false;
    float fineHeights[fineCount] = {};
};
