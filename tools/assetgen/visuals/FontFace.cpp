/*
 * Loads a font through FreeType and turns single bytes into coverage bitmaps, which it blends into
 * images. Measuring and drawing both go through glyph(), so they add up the same unrounded
 * advances.
 */
#include "visuals/FontFace.h"

#include "common/Files.h"

#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H

const char* const dejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {
FT_Face asFace(void* f) {
    return static_cast<FT_Face>(f);
}
} // namespace

FontFace::FontFace(const std::string& path, int pixelHeight) : library(nullptr), face(nullptr) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0) fail("FreeType failed to start");
    library = lib;
    FT_Face f;
    if (FT_New_Face(lib, path.c_str(), 0, &f) != 0)
        fail("cannot open the font " + path + " (install the package fonts-dejavu-core)");
    face = f;
    if (FT_Set_Pixel_Sizes(f, 0, FT_UInt(pixelHeight)) != 0) fail("cannot size the font " + path);
}

FontFace::~FontFace() {
    // The face goes first: closing the library also frees the faces opened from it, so the other
    // order would free this one twice.
    FT_Done_Face(asFace(face));
    FT_Done_FreeType(static_cast<FT_Library>(library));
}

GlyphBitmap FontFace::glyph(unsigned char code) const {
    FT_Face f = asFace(face);
    // Unhinted outlines keep the typeface's own proportions and fractional advances.
    if (FT_Load_Char(f, code, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
        fail("cannot render character " + std::to_string(code));
    const FT_Bitmap& bm = f->glyph->bitmap;
    GlyphBitmap g;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.left = f->glyph->bitmap_left;
    g.top = f->glyph->bitmap_top;
    // FreeType counts advances in 64ths of a pixel, so 1000 becomes 15.625.
    g.advance = f->glyph->advance.x / 64.0f;
    g.cover.resize(size_t(g.width) * g.rows);
    // Copied row by row because the pitch, the step in bytes between rows, may exceed the width.
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            g.cover[size_t(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
    return g;
}

float FontFace::ascender() const {
    return asFace(face)->size->metrics.ascender / 64.0f;
}
float FontFace::descender() const {
    // FreeType's value is negative below the baseline, so -640 becomes 10.
    return -asFace(face)->size->metrics.descender / 64.0f;
}

float FontFace::textWidth(const std::string& text) const {
    float w = 0;
    for (unsigned char c : text)
        w += glyph(c).advance;
    return w;
}

void FontFace::drawText(Image& img, const std::string& text, float x, float y, Color colour) const {
    float pen = x;
    for (unsigned char c : text) {
        GlyphBitmap g = glyph(c);
        // Only the drawing position is rounded, not the pen, so errors do not add up: advances of
        // 10.4 from 0 draw at 0, 10 and 21.
        int ox = int(std::lround(pen)) + g.left, oy = int(std::lround(y)) - g.top;
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                float cov = g.cover[size_t(row) * g.width + col] / 255.0f;
                if (cov > 0) img.blend(ox + col, oy + row, toRgba(withAlpha(colour, colour.a * cov)));
            }
        pen += g.advance;
    }
}
