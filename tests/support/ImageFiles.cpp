/*
 * Builds PNG, TGA and BMP files as byte strings without an image library. Integers go through
 * put16 and put32 where a format wants the low byte first, and through put32be for PNG fields and
 * the zlib checksum. The pixel writers turn RGBA input into the channel and row order of their
 * format, and index it unchecked, so it must hold width * height * 4 bytes. tgaHeaderFor and
 * bmpFileWith write the fields they are given without validating them.
 */
#include "support/ImageFiles.h"

namespace {

// Writes the low byte first and drops everything above 16 bits: 0x1234 becomes 34 12.
void put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void put32be(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32be(png, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so these two are joined first.
    std::string body = std::string(type, 4) + data;
    png += body;
    put32be(png, crc32(body));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string zlibStored(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t pos = 0;
    // A stored block holds at most 65535 bytes, and only the last one carries flag 1: 70000 bytes
    // become blocks of 65535 and 4465. The body runs at least once, so empty input still yields a
    // final block of length 0.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        out += char(pos + n == raw.size() ? 1 : 0);
        put16(out, uint32_t(n));
        put16(out, uint32_t(~n & 0xFFFF));
        out += raw.substr(pos, n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 over the uncompressed bytes: a single byte 5 gives a = 6 and b = 6, so 0x00060006.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32be(out, (b << 16) | a);
    return out;
}

} // namespace

std::string pngFile(int width, int height, const std::vector<uint8_t>& rgba, bool withAlpha) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32be(header, uint32_t(width));
    put32be(header, uint32_t(height));
    header += char(8);
    header += char(withAlpha ? 6 : 2);
    header += std::string(3, '\0');
    chunk(png, "IHDR", header);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Every PNG row begins with a filter type; 0 leaves the samples as they are. A row of two
        // RGBA pixels thus takes 9 bytes.
        raw += '\0';
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < (withAlpha ? 4 : 3); ++c) raw += char(rgba[(y * width + x) * 4 + c]);
    }
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", "");
    return png;
}

std::string tgaFile(int width, int height, const std::vector<uint8_t>& rgba, bool withAlpha) {
    // The explicit length is needed because a string built from the literal alone would stop at
    // its first zero byte. Width then starts at byte 12.
    std::string tga = std::string("\0\0\x02", 3) + std::string(9, '\0');
    put16(tga, uint32_t(width));
    put16(tga, uint32_t(height));
    tga += char(withAlpha ? 32 : 24);
    tga += char(0x20 | (withAlpha ? 8 : 0)); // top row first
    for (int i = 0; i < width * height; ++i) {
        tga += char(rgba[i * 4 + 2]);
        tga += char(rgba[i * 4 + 1]);
        tga += char(rgba[i * 4 + 0]);
        if (withAlpha) tga += char(rgba[i * 4 + 3]);
    }
    return tga;
}

static std::string bmpHeader(int width, int height, int bits, int paletteEntries, int rowBytes) {
    // 54 is the 14-byte file header plus the 40-byte info header; a palette of 256 entries moves
    // the pixels to 1078.
    const uint32_t offset = 54 + paletteEntries * 4;
    std::string bmp = "BM";
    put32(bmp, offset + rowBytes * height);
    put32(bmp, 0);
    put32(bmp, offset);
    put32(bmp, 40);
    put32(bmp, uint32_t(width));
    // A positive height means the rows are stored bottom first, which is why both callers loop
    // from the last row up.
    put32(bmp, uint32_t(height));
    put16(bmp, 1);
    put16(bmp, uint32_t(bits));
    put32(bmp, 0);
    put32(bmp, uint32_t(rowBytes * height));
    put32(bmp, 2835);
    put32(bmp, 2835);
    put32(bmp, uint32_t(paletteEntries));
    put32(bmp, 0);
    return bmp;
}

std::string bmpFile(int width, int height, const std::vector<uint8_t>& rgba) {
    // Rows are padded to a multiple of 4 bytes: width 2 needs 6 and takes 8, width 3 needs 9 and
    // takes 12.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::string bmp = bmpHeader(width, height, 24, 0, rowBytes);
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(y * width + x) * 4];
            row += char(p[2]);
            row += char(p[1]);
            row += char(p[0]);
        }
        row.resize(rowBytes, '\0');
        bmp += row;
    }
    return bmp;
}

std::string paletteBmpFile(int width, int height, const std::vector<uint8_t>& paletteRgb,
                           const std::vector<uint8_t>& index) {
    const int entries = int(paletteRgb.size() / 3);
    const int rowBytes = (width + 3) & ~3;
    std::string bmp = bmpHeader(width, height, 8, entries, rowBytes);
    // Palette entries are stored as blue, green, red and a zero byte, 4 bytes each, matching the
    // offset computed in bmpHeader.
    for (int i = 0; i < entries; ++i) {
        bmp += char(paletteRgb[i * 3 + 2]);
        bmp += char(paletteRgb[i * 3 + 1]);
        bmp += char(paletteRgb[i * 3 + 0]);
        bmp += '\0';
    }
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += char(index[y * width + x]);
        row.resize(rowBytes, '\0');
        bmp += row;
    }
    return bmp;
}

std::string tgaHeaderFor(int type, int width, int height, int bitsPerPixel, int mapLength, int mapBits) {
    std::string out;
    out += char(0);
    out += char(type == 1 ? 1 : 0);
    out += char(type);
    put16(out, 0);
    put16(out, uint32_t(mapLength));
    out += char(mapBits);
    put16(out, 0);
    put16(out, 0);
    put16(out, uint32_t(width));
    put16(out, uint32_t(height));
    out += char(bitsPerPixel);
    // Sets only the top-row-first bit; the alpha bit count stays 0 even at 32 bits per pixel.
    out += char(0x20);
    return out;
}

std::string bmpFileWith(int width, int height, int bitsPerPixel, int compression, uint32_t colours,
                        const std::string& data) {
    std::string info;
    put32(info, 40);
    put32(info, uint32_t(width));
    put32(info, uint32_t(height));
    put16(info, 1);
    put16(info, uint32_t(bitsPerPixel));
    put32(info, uint32_t(compression));
    for (int i = 0; i < 3; ++i)
        put32(info, 0);
    put32(info, colours);
    put32(info, 0);
    std::string out = "BM";
    put32(out, uint32_t(14 + info.size() + data.size()));
    put32(out, 0);
    // The pixel offset is 54 whatever `colours` says; 12 bytes of data make a file of 66.
    put32(out, uint32_t(14 + info.size()));
    return out + info + data;
}
