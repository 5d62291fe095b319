/*
 * Judges an image by raw header bytes before decoding and by its surface afterwards, answering
 * with a fixed message or null. The byte readers check no bounds, so their callers compare the
 * file's size first. sizeProblem holds the one limit on sides, and surfaceProblem ends by calling
 * it for the decoded size.
 */
#include "engine/resources/ImageCheck.h"

#include <cstdint>
#include <cstring>

namespace {

// Needs at + 1 inside b. The uint8_t casts keep bytes above 0x7F from sign-extending: 0x80 0x02
// gives 640.
uint32_t le16(const std::string& b, size_t at) {
    return uint8_t(b[at]) | uint32_t(uint8_t(b[at + 1])) << 8;
}
uint32_t le32(const std::string& b, size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}
uint32_t be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}

// Sizes beyond int range count as huge; a negative BMP height only means the rows run top down.
int sideOf(int64_t value) {
    if (value < 0) value = -value;
    // A PNG side of 3000000000 becomes INT32_MAX, which sizeProblem then refuses.
    return value > INT32_MAX ? INT32_MAX : int(value);
}

const char pngSignature[] = "\x89PNG\r\n\x1a\n";
const size_t pngSignatureSize = 8;
const size_t pngChunkFrame = 12; // length, type, and the checksum after the data

bool isPng(const std::string& b) {
    return b.size() >= pngSignatureSize && b.compare(0, pngSignatureSize, pngSignature, pngSignatureSize) == 0;
}

} // namespace

const char* ImageCheck::pngProblem(const std::string& b) {
    if (!isPng(b)) return nullptr;
    for (uint64_t at = pngSignatureSize; at + pngChunkFrame <= b.size();) {
        // A first chunk at 8 with 13 data bytes ends at 8 + 12 + 13 = 33, where the next one
        // starts.
        const uint64_t end = at + pngChunkFrame + be32(b, size_t(at)); // 64 bits: no wrap in the browser's 32
        if (end > b.size()) break;
        // Compared only after the bounds test, so an end chunk with its checksum cut off still
        // counts as missing.
        if (b.compare(size_t(at) + 4, 4, "IEND") == 0) return nullptr;
        at = end;
    }
    return "the PNG file is cut short";
}

bool ImageCheck::claimedSize(const std::string& b, bool isTga, int& width, int& height) {
    if (b.size() >= 24 && isPng(b)) {
        width = sideOf(be32(b, 16));
        height = sideOf(be32(b, 20));
    } else if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        width = int(le16(b, 6));
        height = int(le16(b, 8));
    } else if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
        const bool core = le32(b, 14) == 12; // the old header with 16-bit sizes
        width = sideOf(core ? le16(b, 18) : int32_t(le32(b, 18)));
        height = sideOf(core ? le16(b, 20) : int32_t(le32(b, 22)));
    } else if (isTga && b.size() >= 18) {
        width = int(le16(b, 12));
        height = int(le16(b, 14));
    } else {
        return false;
    }
    return true;
}

const char* ImageCheck::sizeProblem(int width, int height, int maxTextureSize) {
    // A limit of 0 gives 4096, 2048 gives 2048, and 8192 gives 4096.
    const int limit = maxTextureSize > 0 && maxTextureSize < maxSide ? maxTextureSize : maxSide;
    if (width < 1 || height < 1) return "the image has no pixels";
    if (width > limit || height > limit) return "the image is larger than a texture may be";
    return nullptr;
}

const char* ImageCheck::surfaceProblem(const SDL_Surface* image, int maxTextureSize) {
    const SDL_PixelFormat* f = image->format;
    if (!f || f->BitsPerPixel < 1 || f->BitsPerPixel > 32 || f->BytesPerPixel < 1 || f->BytesPerPixel > 4)
        return "the image has a pixel size that cannot be converted";
    // Pixels of up to 8 bits are palette indexes, so the colour table must exist and hold 1 to 256
    // entries.
    if (f->BitsPerPixel <= 8 &&
        (!f->palette || !f->palette->colors || f->palette->ncolors < 1 || f->palette->ncolors > 256))
        return "the palette image has no usable palette";
    if (!image->pixels) return "the image has no pixels";
    return sizeProblem(image->w, image->h, maxTextureSize);
}
