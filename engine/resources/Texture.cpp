#include "engine/resources/Texture.h"

#include "engine/app/GlExtensions.h"
#include "engine/render/ShaderStage.h"
#include "engine/render/VertexBatch.h"
#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"
#include "engine/resources/ImageCheck.h"
#include "engine/resources/TextureManager.h"

#include <GL/glu.h>
#include <SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const GLuint failedId = GLuint(-1);

// Stages beyond the GL's texture units are ignored.
int unitsForStages(int stages) {
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    return stages < units ? stages : units;
}

// The text after the first dot, or "" when there is none.
const char* afterFirstDot(const char* path) {
    const char* dot = std::strchr(path, '.');
    return dot ? dot + 1 : "";
}

bool isByteOrderRgb(const SDL_PixelFormat* f) {
    const uint32_t r = 0x000000FF, g = 0x0000FF00, b = 0x00FF0000;
    const bool littleEndian = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    if (f->BytesPerPixel == 3)
        return littleEndian ? f->Rmask == r && f->Gmask == g && f->Bmask == b
                            : f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    if (f->BytesPerPixel == 4)
        return littleEndian ? f->Rmask == r && f->Gmask == g && f->Bmask == b
                            : f->Rmask == 0xFF000000 && f->Gmask == 0xFF0000 && f->Bmask == 0xFF00;
    return false;
}

bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// GLU scales an image whose sides are not powers of two before it halves it, and that scaling
// reads a texel past the last row (valgrind shows it for 128 x 80; a 64 x 252 image crashed
// under the sanitizers). That texel weighs nothing in the result, so a row of zeros after the
// image keeps the read inside and the pixels as they were.
std::vector<uint8_t> withSpareRow(const SDL_Surface* image) {
    const size_t bytes = size_t(image->pitch) * size_t(image->h);
    std::vector<uint8_t> copy(bytes + size_t(image->pitch));
    std::memcpy(copy.data(), image->pixels, bytes);
    return copy;
}

void buildMipmaps(const SDL_Surface* image, GLenum format) {
    const void* pixels = image->pixels;
    std::vector<uint8_t> padded;
    if (!isPowerOfTwo(image->w) || !isPowerOfTwo(image->h)) {
        padded = withSpareRow(image);
        pixels = padded.data();
    }
    gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(format), image->w, image->h, format, GL_UNSIGNED_BYTE, pixels);
}

// The text after the last dot, as SDL_image reads a file's kind from its name.
const char* extensionOf(const char* path) {
    const char* dot = std::strrchr(path, '.');
    return dot ? dot + 1 : "";
}

// GL reads the bytes as R, G, B(, A). Palette, greyscale, 16-bit and blue-first images (TGA
// files hold blue first) are converted, so that every format shows its true colours.
SDL_Surface* toByteOrderRgb(SDL_Surface* image) {
    const bool alpha = image->format->Amask != 0 || (image->flags & SDL_SRCCOLORKEY);
    const bool littleEndian = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    SDL_PixelFormat format = {};
    format.BitsPerPixel = alpha ? 32 : 24;
    format.BytesPerPixel = alpha ? 4 : 3;
    if (littleEndian) {
        format.Rmask = 0x000000FF, format.Gmask = 0x0000FF00, format.Bmask = 0x00FF0000;
        format.Amask = alpha ? 0xFF000000 : 0;
        format.Rshift = 0, format.Gshift = 8, format.Bshift = 16, format.Ashift = 24;
    } else {
        const int top = alpha ? 24 : 16;
        format.Rmask = 0xFFu << top, format.Gmask = 0xFFu << (top - 8), format.Bmask = 0xFFu << (top - 16);
        format.Amask = alpha ? 0xFF : 0;
        format.Rshift = uint8_t(top), format.Gshift = uint8_t(top - 8), format.Bshift = uint8_t(top - 16);
        format.Ashift = 0;
    }
#ifndef __EMSCRIPTEN__ // the browser's SDL keeps no per-format alpha (its images are RGBA)
    format.alpha = 255;
#endif
    SDL_Surface* converted = SDL_ConvertSurface(image, &format, SDL_SWSURFACE);
    SDL_FreeSurface(image);
    return converted;
}

void flipRows(SDL_Surface* image, std::vector<uint8_t>& row) {
    uint8_t* pixels = static_cast<uint8_t*>(image->pixels);
    const size_t pitch = image->pitch;
    for (int i = 0; i < image->h / 2; ++i) {
        uint8_t* top = pixels + i * pitch;
        uint8_t* bottom = pixels + (image->h - 1 - i) * pitch;
        std::memcpy(row.data(), top, pitch);
        std::memcpy(top, bottom, pitch);
        std::memcpy(bottom, row.data(), pitch);
    }
}

} // namespace

Texture::Texture(const char* path) {
    pathTooLong = std::strlen(path) >= size_t(pathSize);
    std::snprintf(sourcePath, sizeof sourcePath, "%s", path);
    std::snprintf(upperPath, sizeof upperPath, "%s", path);
    for (char* c = upperPath; *c; ++c)
        *c = char(std::toupper(static_cast<unsigned char>(*c)));
    shader = std::strcmp(afterFirstDot(upperPath), "SHADER") == 0;
}

Texture::~Texture() = default;

void Texture::setMipmaps(bool on) {
    mipmaps = on;
}
void Texture::setWrapS(GLenum mode) {
    wrapS = mode;
}
void Texture::setWrapT(GLenum mode) {
    wrapT = mode;
}

// A path cut to fit could name another file or cached image: it is never looked up, and fails
// (a material then has no stages).
bool Texture::upload() {
    if (pathTooLong)
        std::fprintf(stderr, "Unable to load %s: path longer than %d characters\n", upperPath, pathSize - 1);
    if (shader) {
        stageArray.reset(loadShaderStages(pathTooLong ? "" : sourcePath, &stages));
        usedStages = unitsForStages(stages);
        return true;
    }
    if (pathTooLong) {
        textureId = failedId;
        return false;
    }
    textureId = GLuint(TextureManager::instance().get(upperPath));
    if (textureId != failedId) return true;
    SDL_Surface* image = loadImage();
    if (!image) return false;
    uploadSurface(image);
    findNonZeroTexels(image);
    SDL_FreeSurface(image);
    TextureManager::instance().add(upperPath, int32_t(textureId));
    return true;
}

// Reads the file into a surface whose first row is the bottom of the picture and whose bytes
// are red first; prints why and returns null when the file cannot be read or is not a usable
// image. Sizes are checked before the decoder allocates anything, and again on what it made.
SDL_Surface* Texture::loadImage() const {
    std::string bytes;
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    const char* extension = extensionOf(upperPath);
    const bool tga = std::strcmp(extension, "TGA") == 0;
    int claimedWidth = 0, claimedHeight = 0;
    const char* problem = nullptr;
    SDL_Surface* image = nullptr;
    if (!DataFile::read(FileLookup::pathToOpen(sourcePath).c_str(), DataFile::imageLimit, bytes))
        SDL_SetError("Couldn't read %s", sourcePath);
    else if ((problem = ImageCheck::pngProblem(bytes)))
        SDL_SetError("%s", problem);
    else if (ImageCheck::claimedSize(bytes, tga, claimedWidth, claimedHeight) &&
             (problem = ImageCheck::sizeProblem(claimedWidth, claimedHeight, maxTextureSize)))
        SDL_SetError("%s (%d x %d)", problem, claimedWidth, claimedHeight);
    else
        image = IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1,
                                 const_cast<char*>(extension));
    if (image && (problem = ImageCheck::surfaceProblem(image, maxTextureSize))) {
        SDL_SetError("%s", problem);
        SDL_FreeSurface(image);
        image = nullptr;
    }
    if (image && !isByteOrderRgb(image->format)) image = toByteOrderRgb(image);
    if (!image) {
        std::fprintf(stderr, "Unable to load %s: %s\n", upperPath, SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> row(image->pitch);
    flipRows(image, row);
    return image;
}

void Texture::uploadSurface(SDL_Surface* image) {
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    const GLenum format = image->format->BytesPerPixel == 3 ? GL_RGB : GL_RGBA;
    if (mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        buildMipmaps(image, format);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), image->w, image->h, 0, format, GL_UNSIGNED_BYTE,
                     image->pixels);
    }
}

// Rows run bottom first here, as uploaded.
void Texture::findNonZeroTexels(const SDL_Surface* image) {
    imageWidth = image->w, imageHeight = image->h;
    const int bytes = image->format->BytesPerPixel;
    for (int row = 0; row < image->h; ++row) {
        const uint8_t* texel = static_cast<const uint8_t*>(image->pixels) + row * image->pitch;
        for (int x = 0; x < image->w; ++x, texel += bytes) {
            if (std::all_of(texel, texel + bytes, [](uint8_t channel) { return channel == 0; })) continue;
            if (nonZeroRight < 0) nonZeroLeft = nonZeroRight = x, nonZeroBottom = row;
            nonZeroLeft = std::min(nonZeroLeft, x), nonZeroRight = std::max(nonZeroRight, x);
            nonZeroTop = row;
        }
    }
}

// Mipmap level j averages blocks of 2^j texels (GLU's box filter: a block of zeros stays zero),
// so its non-zero texels are the blocks holding the image's; linear filtering at that level
// reaches half a texel (2^j / 2) beyond them. The GL reads no level above the one past
// log2(texelsPerPixel), the upper of the two it blends (level 0 alone when magnifying); with a
// quarter of a level allowed for its approximations of that logarithm, j is that level, and
// the reach of a lower level lies inside that of a higher one.
Texture::Area Texture::reachOfNonZero(float texelsPerPixel, const Area& drawn) const {
    // GLU's rescaling of other sizes to powers of two would spread them further.
    if (nonZeroRight < 0 || !isPowerOfTwo(imageWidth) || !isPowerOfTwo(imageHeight)) return drawn;
    const float slack = 0.25f, leastTexels = 1e-6f;
    const int deepest = 20;
    const int level =
        std::clamp(int(std::floor(std::log2(std::max(texelsPerPixel, leastTexels)) + slack)) + 1, 0, deepest);
    const int block = 1 << level;
    const float halfBlock = float(block) / 2;
    Area reach;
    reachAlong(nonZeroLeft, nonZeroRight, imageWidth, block, halfBlock, drawn.s0, drawn.s1, reach.s0,
               reach.s1);
    reachAlong(nonZeroBottom, nonZeroTop, imageHeight, block, halfBlock, drawn.t0, drawn.t1, reach.t0,
               reach.t1);
    return reach;
}

// Along one side: texels first..last of `size` non-zero, read in blocks of `block` spreading
// `halfBlock` further, and carried a whole picture either way by wrapping (taken as repeat
// whatever the mode: a clamped side reaches less); the part of from..to (0..1) they reach, as
// from..from when none.
void Texture::reachAlong(int first, int last, int size, int block, float halfBlock, float from, float to,
                         float& reachFrom, float& reachTo) {
    const float n = float(size);
    const float low = float(first / block * block) - halfBlock,
                high = float((last / block + 1) * block) + halfBlock;
    float nearest = to * n, farthest = from * n;
    for (const float shift : {-n, 0.0f, n}) {
        const float start = std::max(low + shift, from * n), end = std::min(high + shift, to * n);
        if (start > end) continue;
        nearest = std::min(nearest, start), farthest = std::max(farthest, end);
    }
    if (nearest > farthest) nearest = farthest = from * n;
    reachFrom = nearest / n, reachTo = farthest / n;
}

void Texture::begin() {
    glPushAttrib(GL_TEXTURE_BIT);
    const float dt = float(clock.elapsedMs()) * 0.001f;
    torva::glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    for (int j = 0; j < usedStages; ++j)
        stageArray[j].setup(dt, j);
    glMatrixMode(GL_MODELVIEW);
}

void Texture::end() {
    if (shader) {
        for (int i = 0; i < usedStages; ++i) {
            torva::glActiveTextureARB(GL_TEXTURE0_ARB + i);
            glDisable(GL_TEXTURE_2D);
        }
        clock.reset();
    }
    torva::glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);
    glPopAttrib();
}

void Texture::drawQuad() {
    begin();
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS, coordUnits());
    batch.texCoord(1, 0);
    batch.vertex(-0.5f, -0.5f);
    batch.texCoord(0, 0);
    batch.vertex(0.5f, -0.5f);
    batch.texCoord(0, 1);
    batch.vertex(0.5f, 0.5f);
    batch.texCoord(1, 1);
    batch.vertex(-0.5f, 0.5f);
    batch.end();
    end();
}

ShaderStage& Texture::stage(int index) {
    return stageArray[index];
}

// The clock restarts too: a pooled material that sat unused would otherwise see its whole idle
// time on the first draw and skip its first frame.
void Texture::resetAnimation() {
    for (int j = 0; j < stages; ++j)
        stageArray[j].resetAnimation();
    clock.reset();
}
