#pragma once
// Builds .glf font files byte by byte, so each test knows exactly what its font holds.
#include "game/gui/FontGlyph.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline void appendInt32(std::string& out, int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += char((uint32_t(value) >> shift) & 0xFF);
}

inline void appendFloat(std::string& out, float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendInt32(out, bits);
}

// texels: two bytes (luminance, alpha) per texel, row at t = 0 first.
inline std::string glfBytes(int32_t width, int32_t height, int32_t first, int32_t last,
                            const std::vector<FontGlyph>& glyphs, const std::vector<uint8_t>& texels) {
    std::string out;
    for (int32_t field : {0, width, height, first, last, 0})
        appendInt32(out, field);
    for (const FontGlyph& g : glyphs)
        for (float f : {g.width, g.height, g.left, g.top, g.right, g.bottom})
            appendFloat(out, f);
    out.append(texels.begin(), texels.end());
    return out;
}

// Printable ASCII where every glyph is a solid block 1 font unit wide and 2 high, so drawn
// text covers a known rectangle in full brightness.
inline std::string solidFontBytes() {
    const int first = 32, last = 126;
    const std::vector<FontGlyph> glyphs(last - first + 1, FontGlyph{1, 2, 0.25f, 0.25f, 0.75f, 0.75f});
    return glfBytes(2, 2, first, last, glyphs, std::vector<uint8_t>(2 * 2 * 2, 255));
}
