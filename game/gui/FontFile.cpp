/*
 * Parses .glf bytes by reading little-endian values at fixed offsets. The sizes the header
 * announces are checked against the real size before anything is allocated or copied.
 */
#include "game/gui/FontFile.h"

#include <cstring>

namespace {

int32_t readInt32(const uint8_t* at) {
    // Shifts make the result independent of the host's byte order: bytes 1, 1, 0, 0 give 257.
    const uint32_t value =
        uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

float readFloat(const uint8_t* at) {
    const int32_t bits = readInt32(at);
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

} // namespace

const char* FontFile::parse(const uint8_t* bytes, size_t size) {
    *this = FontFile();
    if (size < headerSize) return "shorter than its header";
    const int32_t width = readInt32(bytes + 4), height = readInt32(bytes + 8);
    const int32_t first = readInt32(bytes + 12), last = readInt32(bytes + 16);
    if (width <= 0 || height <= 0) return "texture size is not positive";
    if (last < first) return "last character comes before the first";

    // 64-bit sums: the counts come from the file and may be anything.
    const uint64_t glyphCount = uint64_t(int64_t(last) - first + 1);
    // Two sides of 2^31 - 1 still give less than 2^63, so the sum below cannot wrap. Bytes beyond
    // the announced total are accepted and ignored.
    const uint64_t texelBytes = 2 * uint64_t(width) * uint64_t(height);
    if (headerSize + glyphSize * glyphCount + texelBytes > size) return "shorter than its header announces";

    textureWidth = width;
    textureHeight = height;
    firstChar = first;
    lastChar = last;
    glyphs.resize(glyphCount);
    const uint8_t* at = bytes + headerSize;
    for (FontGlyph& glyph : glyphs) {
        glyph = {readFloat(at),      readFloat(at + 4),  readFloat(at + 8),
                 readFloat(at + 12), readFloat(at + 16), readFloat(at + 20)};
        at += glyphSize;
    }
    // The loop has left at just past the last glyph record, where the texels begin.
    texels.assign(at, at + texelBytes);
    return nullptr;
}
