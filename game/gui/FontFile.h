#pragma once
// The contents of a .glf font file as plain data, parsed without touching OpenGL.
// Layout (little-endian): 24-byte header (unused, width, height, first, last, unused), then
// last - first + 1 glyph records of six floats, then width x height texels of two bytes
// (luminance, alpha), row after row starting with the row at t = 0.
#include "game/gui/FontGlyph.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct FontFile {
    static const size_t headerSize = 24;
    static const size_t glyphSize = 24;

    int32_t textureWidth = 0;  // texels, > 0 after a successful parse
    int32_t textureHeight = 0; // texels, > 0 after a successful parse
    int32_t firstChar = 0;     // code of glyphs[0]
    int32_t lastChar = -1;     // code of the last glyph, inclusive
    std::vector<FontGlyph> glyphs;
    std::vector<uint8_t> texels; // 2 x width x height bytes

    // Fills this record from the bytes of a file. Returns null on success, or the reason the
    // file was rejected (a header that does not fit the file); the record is then left empty.
    const char* parse(const uint8_t* bytes, size_t size);
};
