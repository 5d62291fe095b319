/*
 * Keeps a picture in one byte array, four bytes to a pixel, and encodes it as PNG, BMP or TGA.
 * Reads and writes of single pixels are bounds-checked, so drawing may run over the edges. PNG
 * rows go through libpng one at a time, while the other two formats are built up in memory with
 * the little-endian appenders and written in one go.
 */
#include "common/Image.h"

#include "common/Files.h"

#include <cstdio>
#include <png.h>

Image::Image(int width, int height, Rgba fill) : w(width), h(height), pixels(size_t(width) * height * 4) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            set(x, y, fill);
}

Rgba Image::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0, 0};
    const uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    Rgba d = get(x, y);
    float sa = c.a / 255.0f, da = d.a / 255.0f;
    // Share of the result that is covered: the new colour's alpha plus what shows through of the
    // old.
    float oa = sa + da * (1 - sa);
    auto mix = [&](uint8_t s, uint8_t dst) {
        // Both pixels fully transparent: there is no colour to mix, and dividing by oa would fail.
        if (oa <= 0) return uint8_t(0);
        // Colours are stored unmultiplied, hence the division by oa. Red 200 at alpha 128 over
        // opaque red 100 gives 150; the 0.5 rounds, as the cast truncates.
        return uint8_t((s * sa + dst * da * (1 - sa)) / oa + 0.5f);
    };
    set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(oa * 255 + 0.5f)});
}

void Image::writePng(const std::string& path, bool withAlpha) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error in the libpng calls below jumps back to this setjmp, which then returns non-zero.
    // fail() never returns, so nothing is cleaned up here.
    if (!png || !info || setjmp(png_jmpbuf(png))) fail("libpng failed on " + path);
    png_init_io(png, f);
    int channels = withAlpha ? 4 : 3;
    png_set_IHDR(png, info, w, h, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(w) * channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                row[size_t(x) * channels + c] = pixels[(size_t(y) * w + x) * 4 + c];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

void Image::writeBmp(const std::string& path) const {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
    int rowBytes = (w * 3 + 3) & ~3;
    std::vector<uint8_t> out;
    putU8(out, 'B');
    putU8(out, 'M');
    // Pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
    putU32(out, uint32_t(54 + rowBytes * h));
    putU32(out, 0);
    putU32(out, 54);
    putU32(out, 40);
    putI32(out, w);
    // A positive height tells readers that the bottom row comes first, so the loop below must run
    // upwards.
    putI32(out, h);
    putU16(out, 1);
    putU16(out, 24);
    putU32(out, 0);
    putU32(out, uint32_t(rowBytes * h));
    putI32(out, 2835);
    putI32(out, 2835);
    putU32(out, 0);
    putU32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = get(x, y);
            putU8(out, c.b);
            putU8(out, c.g);
            putU8(out, c.r);
        }
        for (int pad = w * 3; pad < rowBytes; ++pad)
            putU8(out, 0);
    }
    writeBytes(path, out);
}

void Image::writeTga(const std::string& path, bool withAlpha) const {
    std::vector<uint8_t> out;
    putU8(out, 0); // no image id
    putU8(out, 0); // no colour map
    putU8(out, 2); // uncompressed true colour
    // The five bytes of the colour map description, all zero as there is no map.
    for (int i = 0; i < 5; ++i)
        putU8(out, 0);
    putU16(out, 0); // x origin
    putU16(out, 0); // y origin
    putU16(out, uint16_t(w));
    putU16(out, uint16_t(h));
    putU8(out, withAlpha ? 32 : 24);
    // Without the 0x20 bit readers would take the first row as the bottom one and show the image
    // upside down.
    putU8(out, uint8_t(0x20 | (withAlpha ? 8 : 0))); // top-left origin, alpha bits
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = get(x, y);
            putU8(out, c.b);
            putU8(out, c.g);
            putU8(out, c.r);
            if (withAlpha) putU8(out, c.a);
        }
    writeBytes(path, out);
}
