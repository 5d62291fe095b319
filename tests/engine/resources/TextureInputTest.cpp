// Images of every layout the decoder hands back, and hostile ones: each is either uploaded in its
// true colours or refused with "Unable to load", never read past its end.
#include "engine/resources/ImageCheck.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureManager.h"

#include "support/CaseName.h"
#include "support/GlWindow.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The texture's level 0 as GL holds it, RGBA, first row = bottom of the picture.
std::vector<uint8_t> readBack(GLuint id, int w, int h) {
    std::vector<uint8_t> out(size_t(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

class TextureInput : public ::testing::Test {
protected:
    void SetUp() override { GlWindow::ensureOpen(); }

    // Uploads without mipmaps (so every texel can be compared) and reads level 0 back.
    std::vector<uint8_t> uploaded(const std::string& name, const std::string& bytes, int w, int h) {
        Texture texture(dir.write(name, bytes).c_str());
        texture.setMipmaps(false);
        testing::internal::CaptureStdout();
        const bool loaded = texture.upload();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded) << name << " loads";
        return loaded ? readBack(texture.id(), w, h) : std::vector<uint8_t>();
    }

    TempDir dir;
};

// 2 x 2 pictures, top row first; texels come back bottom row first.
TEST_F(TextureInput, PaletteGreyscaleAnd16BitTgaShowTheirTrueColours) {
    std::string palette = tgaHeaderFor(1, 2, 2, 8, 3, 24);
    palette += std::string("\x00\x00\xFF"
                           "\x00\xFF\x00"
                           "\xFF\x00\x00",
                           9); // red, green, blue (BGR)
    palette += std::string("\x00\x01\x02\x00", 4);
    EXPECT_EQ(uploaded("palette.tga", palette, 2, 2),
              (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255}));

    std::string grey = tgaHeaderFor(3, 2, 2, 8, 0, 0) + std::string("\x10\x20\x30\x40", 4);
    EXPECT_EQ(uploaded("grey.tga", grey, 2, 2),
              (std::vector<uint8_t>{0x30, 0x30, 0x30, 255, 0x40, 0x40, 0x40, 255, 0x10, 0x10, 0x10, 255, 0x20,
                                    0x20, 0x20, 255}));

    // 16-bit pixels are 1-5-5-5 (alpha, red, green, blue), little-endian: pure red, green, blue, white.
    std::string rgb16 = tgaHeaderFor(2, 2, 2, 16, 0, 0);
    for (uint32_t pixel : {0xFC00u, 0x83E0u, 0x801Fu, 0xFFFFu})
        rgb16 += {char(pixel & 0xFF), char(pixel >> 8)};
    const std::vector<uint8_t> texels = uploaded("rgb16.tga", rgb16, 2, 2);
    ASSERT_EQ(texels.size(), 16u);
    const uint8_t expectedRgb[4][3] = {{0, 0, 255}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(texels[size_t(i * 4 + c)], expectedRgb[i][c], 8) << "texel " << i << " channel " << c;
}

// A 512 x 512 palette TGA once overran the heap (its 1-byte pixels were swapped as 3-byte ones).
TEST_F(TextureInput, LargePaletteTgaUploadsWithinItsPixels) {
    std::string palette = tgaHeaderFor(1, 512, 512, 8, 2, 24) + std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (int i = 0; i < 512 * 512; ++i)
        palette += char(i % 2);
    const std::vector<uint8_t> texels = uploaded("big_palette.tga", palette, 512, 512);
    ASSERT_EQ(texels.size(), size_t(512 * 512 * 4));
    EXPECT_EQ(texels[0], 0) << "the first texel is palette entry 0, black";
    EXPECT_EQ(texels[4], 255) << "the second is entry 1, white";
}

// The shipped TGAs (32-bit, blue first in the file) arrive exactly as their files hold them,
// red first and bottom row first.
TEST_F(TextureInput, ShippedTgasArriveAsTheirFilesHoldThem) {
    for (const char* name : {"data/circle.tga", "data/smoke2.tga"}) {
        std::ifstream in(name, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(file.size(), 18u) << name;
        const int w = uint8_t(file[12]) | uint8_t(file[13]) << 8, h = uint8_t(file[14]) | uint8_t(file[15])
                                                                                              << 8;
        ASSERT_EQ(file[16], 32) << name << " is 32-bit";
        const bool topFirst = file[17] & 0x20;
        const size_t start = 18 + uint8_t(file[0]);
        ASSERT_GE(file.size(), start + size_t(w) * h * 4) << name << " is uncompressed";
        std::vector<uint8_t> expected;
        for (int row = 0; row < h; ++row) { // bottom row of the picture first
            const int fileRow = topFirst ? h - 1 - row : row;
            for (int x = 0; x < w; ++x) {
                const char* p = &file[start + (size_t(fileRow) * w + x) * 4];
                expected.insert(expected.end(), {uint8_t(p[2]), uint8_t(p[1]), uint8_t(p[0]), uint8_t(p[3])});
            }
        }
        EXPECT_EQ(uploaded(std::string("copy_") + (name + 5), file, w, h), expected) << name;
    }
}

// Cut to the 254 characters a path may have, a longer path names another, cached image: it
// fails without being looked up.
TEST_F(TextureInput, OverlongPathFailsEvenWhenItsCutFormIsCached) {
    const std::string prefix = dir.path() + "/";
    const std::string fits = prefix + std::string(254 - prefix.size() - 4, 'a') + ".png";
    ASSERT_EQ(fits.size(), 254u);
    Texture cached(dir.write(fits.substr(prefix.size()), pngFile(1, 1, {1, 2, 3, 255}, true)).c_str());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(cached.upload());
    testing::internal::GetCapturedStdout();
    Texture longer((fits + "/missing.png").c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(longer.upload()) << "a path of more than 254 characters never loads";
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(longer.id(), GLuint(-1));
    EXPECT_NE(err.find("Unable to load"), std::string::npos) << err;
    EXPECT_EQ(out.find("in cache!"), std::string::npos) << "the cache is not asked: " << out;
}

struct HostileImage {
    const char* name;
    const char* file;
    std::string (*bytes)();
    bool refused; // false: the decoder makes a picture of what is there, which may be uploaded
};

void PrintTo(const HostileImage& c, std::ostream* os) {
    *os << c.name;
}

std::string rlePicture(int side) {
    return bmpFileWith(side, side, 8, 1, 0, std::string("\x00\x01", 2));
}
std::string widePng() {
    return pngFile(ImageCheck::maxSide + 1, 1, std::vector<uint8_t>((ImageCheck::maxSide + 1) * 4, 9), true);
}
std::string picture2x2() {
    return pngFile(2, 2, std::vector<uint8_t>(16, 200), true);
}

const HostileImage hostileImages[] = {
    {"run-length bmp claiming 13824 squared", "huge.bmp", [] { return rlePicture(13824); }, true},
    {"bmp wider than any texture", "wide.bmp", [] { return rlePicture(ImageCheck::maxSide + 1); }, true},
    {"png wider than any texture", "wide.png", widePng, true},
    {"bmp of 0 bits a pixel", "zero.bmp", [] { return bmpFileWith(8, 8, 0, 0, 0, std::string(256, '\xFF')); },
     true},
    {"bmp of 33 bits a pixel", "wide_pixels.bmp",
     [] { return bmpFileWith(8, 8, 33, 0, 0, std::string(400, '\xFF')); }, true},
    {"bmp of 64 bits a pixel", "huge_pixels.bmp",
     [] { return bmpFileWith(8, 8, 64, 0, 0, std::string(600, '\xFF')); }, true},
    {"1-bit bmp without a palette", "onebit.bmp",
     [] { return bmpFileWith(8, 8, 1, 0, 0xFFFFFFFF, std::string(36, '\xFF')); }, false},
    {"png cut after its header", "cut.png", [] { return picture2x2().substr(0, 33); }, true},
    {"png cut in its pixels", "cut2.png", [] { return picture2x2().substr(0, picture2x2().size() - 20); },
     true},
    {"png whose chunk claims more than the file holds", "long_chunk.png",
     [] { return picture2x2().substr(0, 33) + std::string("\0\0\x04\0tEXt", 8) + std::string(20, 'x'); }, true},
    {"png without its end chunk", "no_end.png", [] { return picture2x2().substr(0, picture2x2().size() - 12); },
     true},
    {"tga cut in its pixels", "cut.tga",
     [] { return tgaHeaderFor(2, 64, 64, 32, 0, 0) + std::string(100, '\x7F'); }, false},
    {"tga of no pixels", "empty.tga", [] { return tgaHeaderFor(2, 0, 0, 32, 0, 0); }, true},
    {"palette tga with no palette", "nomap.tga",
     [] { return tgaHeaderFor(1, 4, 4, 8, 0, 24) + std::string(16, '\x01'); }, true},
    {"tga header alone", "header.tga", [] { return tgaHeaderFor(2, 4, 4, 24, 0, 0).substr(0, 10); }, true},
    {"bmp cut in its header", "cut.bmp",
     [] { return bmpFileWith(4, 4, 24, 0, 0, std::string(48, '\x01')).substr(0, 20); }, true},
    {"empty file", "empty.png", [] { return std::string(); }, true},
};

class HostileImages : public ::testing::TestWithParam<HostileImage> {
protected:
    void SetUp() override { GlWindow::ensureOpen(); }
};

// Each is either refused with the usual message or uploaded within its own pixels; the test
// that runs it under the sanitizers proves the second.
TEST_P(HostileImages, AreRefusedOrReadWithinTheirPixels) {
    const HostileImage& c = GetParam();
    TempDir dir;
    Texture texture(dir.write(c.file, c.bytes()).c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool loaded = texture.upload();
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    if (!c.refused && loaded) return;
    EXPECT_FALSE(loaded) << c.name << " is refused";
    EXPECT_NE(err.find("Unable to load"), std::string::npos) << c.name << ": " << err;
}

// The inputs that once crashed, hung or exhausted the texture path under the fuzzers: each is
// refused or uploaded within its pixels (the sanitizer build checks the second).
TEST_F(TextureInput, FuzzerFindingsAreRefusedOrUploadedSafely) {
    int tried = 0;
    for (const char* folder : {"fuzz/regressions/image", "fuzz/regressions/image_tga"}) {
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Named as the fuzz target names it: image_tga inputs as .tga, the others as .png.
            const bool tga = std::string(folder).find("tga") != std::string::npos;
            Texture texture(dir.write(name + (tga ? ".tga" : ".png"), bytes).c_str());
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            const bool loaded = texture.upload();
            const std::string err = testing::internal::GetCapturedStderr();
            testing::internal::GetCapturedStdout();
            EXPECT_TRUE(loaded || err.find("Unable to load") != std::string::npos) << name << ": " << err;
            ++tried;
        }
    }
    EXPECT_GT(tried, 0) << "the regression inputs are in the repository";
}

// A palette image whose palette is missing cannot be converted (the conversion would read
// through a null palette): it is refused before any pixel is touched.
TEST(ImageCheck, RefusesSurfacesThatCannotBeConverted) {
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ImageCheck::surfaceProblem(image, 0), nullptr) << "an 8-bit image with its palette is fine";
    SDL_Palette* palette = image->format->palette;
    image->format->palette = nullptr;
    EXPECT_NE(ImageCheck::surfaceProblem(image, 0), nullptr) << "without its palette it is refused";
    image->format->palette = palette;
    image->format->BytesPerPixel = 0;
    EXPECT_NE(ImageCheck::surfaceProblem(image, 0), nullptr) << "0 bytes a pixel is refused";
    image->format->BytesPerPixel = 1;
    SDL_FreeSurface(image);
    EXPECT_NE(ImageCheck::sizeProblem(2048, 2, 1024), nullptr) << "the GL's own limit applies when smaller";
    EXPECT_NE(ImageCheck::sizeProblem(ImageCheck::maxSide + 1, 2, 16384), nullptr)
        << "our cap applies when smaller";
    EXPECT_EQ(ImageCheck::sizeProblem(512, 512, 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileImages, ::testing::ValuesIn(hostileImages), CaseName());

} // namespace
