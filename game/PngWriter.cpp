/*
 * Builds a whole PNG in memory, then writes it to disk in one go. The signature is followed by the
 * header, a single compressed data chunk and an empty end chunk, in that order. Nothing touches
 * the disk until compression has succeeded, so a failure there leaves an existing file as it was.
 */
#include "game/PngWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>
#include <zlib.h>

namespace {

const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const int bytesPerPixel = 3;
const unsigned char upFilter = 2; // each byte minus the byte above it: small numbers for smooth skies

// PNG stores its integers most significant byte first, whatever the machine's order: 640 goes out
// as 0, 0, 2, 128.
void putBigEndian(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// Length, type, data and the CRC of type and data.
void putChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    putBigEndian(out, uint32_t(data.size()));
    // The checksum starts at the type, leaving out the four length bytes just written.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, uInt(out.size() - typeAt));
    putBigEndian(out, uint32_t(crc));
}

std::vector<unsigned char> header(int width, int height) {
    std::vector<unsigned char> ihdr;
    putBigEndian(ihdr, uint32_t(width));
    putBigEndian(ihdr, uint32_t(height));
    const unsigned char depth = 8, rgbColour = 2, deflate = 0, adaptive = 0, notInterlaced = 0;
    ihdr.insert(ihdr.end(), {depth, rgbColour, deflate, adaptive, notInterlaced});
    return ihdr;
}

// Every row with its filter byte, then compressed; empty when zlib fails.
std::vector<unsigned char> imageData(int width, int height, const unsigned char* rgb) {
    const size_t stride = size_t(width) * bytesPerPixel;
    std::vector<unsigned char> filtered;
    // Each row grows by its filter byte: a picture 2 pixels wide has a stride of 6 and takes 7
    // bytes a row.
    filtered.reserve((stride + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rgb + stride * size_t(y);
        filtered.push_back(upFilter);
        // The difference wraps modulo 256, and a reader's addition wraps back: 10 below 250 is
        // stored as 16, and 250 + 16 gives 10 again. The top row has nothing above it, so it is
        // stored unchanged.
        for (size_t i = 0; i < stride; ++i)
            filtered.push_back(static_cast<unsigned char>(row[i] - (y > 0 ? row[i - stride] : 0)));
    }
    // Goes in as the buffer's capacity, the worst case for this input, and comes back as the bytes
    // really used; the resize below drops the rest.
    uLongf size = compressBound(uLong(filtered.size()));
    std::vector<unsigned char> packed(size);
    if (compress2(packed.data(), &size, filtered.data(), uLong(filtered.size()), 6) != Z_OK) return {};
    packed.resize(size);
    return packed;
}

} // namespace

bool PngWriter::write(const std::string& path, int width, int height, const unsigned char* rgb,
                      std::string& error) {
    if (width <= 0 || height <= 0 || !rgb) {
        error = "no picture";
        return false;
    }
    std::vector<unsigned char> file(signature, signature + sizeof signature);
    putChunk(file, "IHDR", header(width, height));
    const std::vector<unsigned char> data = imageData(width, height, rgb);
    if (data.empty()) {
        error = "compression failed";
        return false;
    }
    putChunk(file, "IDAT", data);
    putChunk(file, "IEND", {});

    errno = 0;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // Closing flushes the buffered bytes, so a full disk may show only now; the check has to come
    // after it. When errno was left at 0, a general I/O error stands in.
    out.close();
    if (out.fail()) {
        error = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}
