#pragma once
// An 8-bit RGBA raster, top row first, and writers for the formats the game reads.
#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
};

class Image {
public:
    Image(int width, int height, Rgba fill = {0, 0, 0, 0});
    int width() const { return w; }
    int height() const { return h; }
    Rgba get(int x, int y) const;     // outside the raster: transparent black
    void set(int x, int y, Rgba c);   // outside the raster: ignored
    void blend(int x, int y, Rgba c); // "over" compositing with c's alpha
    const std::vector<uint8_t>& bytes() const { return pixels; }

    void writePng(const std::string& path, bool withAlpha = true) const;
    void writeBmp(const std::string& path) const;                        // 24-bit, bottom-up, alpha dropped
    void writeTga(const std::string& path, bool withAlpha = true) const; // uncompressed, BGR(A)

private:
    int w, h;
    std::vector<uint8_t> pixels; // RGBA, row-major, top row first
};
