#pragma once
// A FreeType face at one pixel size: glyph bitmaps with their metrics, and text painted into images.
// Opening a missing font file stops the generator with a message that names the package to install.
#include "common/Image.h"
#include "visuals/Paint.h"

#include <cstdint>
#include <string>
#include <vector>

extern const char* const dejaVuSansBold; // path of DejaVu Sans Bold (Debian: fonts-dejavu-core)

struct GlyphBitmap {
    int width = 0, rows = 0;    // bitmap size in pixels
    int left = 0, top = 0;      // pen-to-bitmap offset: left bearing, ascent above the baseline
    float advance = 0;          // pen advance in pixels (unrounded)
    std::vector<uint8_t> cover; // width * rows coverage bytes, top row first
};

class FontFace {
public:
    FontFace(const std::string& path, int pixelHeight); // pixelHeight: the em size in pixels
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    GlyphBitmap glyph(unsigned char code) const;
    float ascender() const;  // pixels above the baseline, from the face's metrics
    float descender() const; // pixels below the baseline, positive
    float textWidth(const std::string& text) const;
    // Paints text with its baseline at y and its pen starting at x (pixels), coverage times colour.
    void drawText(Image& img, const std::string& text, float x, float y, Color colour) const;

private:
    void* library; // FT_Library, kept opaque so users need no FreeType headers
    void* face;    // FT_Face
};
