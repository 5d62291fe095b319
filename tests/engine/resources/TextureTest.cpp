/*
 * Uploads small generated pictures through Texture, then asks GL for the texels, formats and
 * parameters that arrived. Further tests cover the cache behind upload, failed loads, the choice
 * between image and shader, and the mirrored quad. The cache is one TextureManager shared by all
 * tests and keyed by the upper-cased path, so tests that need a fresh upload write to a new path.
 * A GL window has to be open before anything is uploaded, which the fixtures see to.
 */
#include "engine/resources/Texture.h"
#include "engine/resources/TextureManager.h"

#include "support/CaseName.h"
#include "support/GlWindow.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string upper(std::string s) {
    // Through unsigned char because toupper is undefined for negative values, which a plain char
    // above 127 can be.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A 2 x 3 picture, top row first: red, green / blue, white / yellow, half-transparent grey.
const int picW = 2, picH = 3;
// All six pixels differ, so swapped rows, columns or colour channels change the result. Only the
// last has an alpha below 255, which tells the two alpha cases apart.
const std::vector<uint8_t> picture = {
    255, 0,   0,   255, 0,   255, 0,   255, //
    0,   0,   255, 255, 255, 255, 255, 255, //
    255, 255, 0,   255, 128, 128, 128, 64,  //
};

// The texture's level 0 as GL holds it, RGBA, first row = bottom of the picture.
std::vector<uint8_t> readBack(GLuint id, int w, int h) {
    std::vector<uint8_t> out(size_t(w) * h * 4);
    // The texture stays bound afterwards. Four bytes a texel keep each row a multiple of GL's
    // default pack alignment of 4, so no padding comes between rows.
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

// The picture flipped to bottom row first, as GL expects; alpha 255 when the file has none.
std::vector<uint8_t> expectedTexels(bool withAlpha) {
    std::vector<uint8_t> out;
    // Starts at row 2, so yellow (255, 255, 0) comes first. The grey pixel's alpha is at (2 * 2 +
    // 1) * 4 + 3 = 23 and is 64, or 255 for a file without alpha.
    for (int y = picH - 1; y >= 0; --y)
        for (int x = 0; x < picW; ++x)
            for (int c = 0; c < 4; ++c)
                out.push_back(c == 3 && !withAlpha ? 255 : picture[(y * picW + x) * 4 + c]);
    return out;
}

// Leaves the texture bound, which the query of the minification filter in
// UploadFlippedInTrueColours relies on.
GLint internalFormat(GLuint id) {
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return format;
}

struct ImageCase {
    const char* name;
    const char* file;
    // Builds the file's bytes from the picture. The BMP row ignores the argument, as its file has
    // no alpha.
    std::string (*make)(bool withAlpha);
    bool withAlpha;
    GLint format;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

const ImageCase imageCases[] = {
    {"png rgb", "pic.png", [](bool a) { return pngFile(picW, picH, picture, a); }, false, GL_RGB},
    {"png rgba", "pic.png", [](bool a) { return pngFile(picW, picH, picture, a); }, true, GL_RGBA},
    {"tga rgb", "pic.tga", [](bool a) { return tgaFile(picW, picH, picture, a); }, false, GL_RGB},
    {"tga rgba", "pic.tga", [](bool a) { return tgaFile(picW, picH, picture, a); }, true, GL_RGBA},
    {"bmp rgb", "pic.bmp", [](bool) { return bmpFile(picW, picH, picture); }, false, GL_RGB},
};

class TextureImages : public ::testing::TestWithParam<ImageCase> {
protected:
    void SetUp() override { GlWindow::ensureOpen(); }
};

// Odd height: the middle row stays, the others swap; TGA bytes are swapped in every row.
TEST_P(TextureImages, UploadFlippedInTrueColours) {
    const ImageCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write(c.file, c.make(c.withAlpha));
    // Without mipmaps GLU does not rescale the odd size, so every texel can be compared.
    Texture exact(path.c_str());
    // Has to come before upload, which is where mipmaps are built or left out.
    exact.setMipmaps(false);
    ASSERT_TRUE(exact.upload()) << c.name << " loads";
    EXPECT_EQ(readBack(exact.id(), picW, picH), expectedTexels(c.withAlpha))
        << c.name << ": texels arrive bottom row first, red first";

    // Written under another name: the same path would hit the cache and return the texture
    // uploaded without mipmaps.
    Texture mipmapped(dir.write(std::string("mip_") + c.file, c.make(c.withAlpha)).c_str());
    ASSERT_TRUE(mipmapped.upload());
    EXPECT_EQ(internalFormat(mipmapped.id()), c.format) << c.name << ": 3 bytes give GL_RGB, 4 give GL_RGBA";
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST) << "mipmaps are built by default";
}

INSTANTIATE_TEST_SUITE_P(Formats, TextureImages, ::testing::ValuesIn(imageCases), CaseName());

class TextureCache : public ::testing::Test {
protected:
    void SetUp() override { GlWindow::ensureOpen(); }
    TempDir dir;
};

TEST_F(TextureCache, SharesOneNameAmongCaseVariantsAndLogsEachStep) {
    const std::string path = dir.write("logo.png", pngFile(picW, picH, picture, true));
    const std::string key = upper(path);
    Texture first(path.c_str());
    // Logging belongs to the shared manager, not to this texture, so it is switched off again
    // further down for the quiet uploads.
    TextureManager::instance().setLogging(true);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(first.upload());
    const std::string firstLog = testing::internal::GetCapturedStdout();
    // The exact text also fixes the order: the cache is asked first, and the texture is added once
    // it has an id.
    EXPECT_EQ(firstLog, "TextureManager::get() : not in cache! (" + key + ")\nTextureManager::add() : id = " +
                            std::to_string(first.id()) + " path = " + key + "\n");
    EXPECT_STREQ(first.path(), key.c_str()) << "the cache key is the upper-cased path";

    // Names the cached image by its key. No file need exist under the capitalised path, since a
    // hit comes before any reading.
    Texture second(key.c_str());
    // Set only to show that it has no effect: the wrap mode is read back at the end and is still
    // GL_REPEAT.
    second.setWrapS(GL_CLAMP);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(second.upload()) << "the capitalised path is found in the cache";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "TextureManager::get() : in cache! id = " + std::to_string(first.id()) + " path = " + key + "\n");
    EXPECT_EQ(second.id(), first.id()) << "both share one GL texture";

    TextureManager::instance().setLogging(false);
    Texture quiet(dir.write("quiet.png", pngFile(picW, picH, picture, true)).c_str());
    Texture quietAgain(quiet.path());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(quiet.upload());
    ASSERT_TRUE(quietAgain.upload());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "without logging the cache says nothing";
    EXPECT_EQ(quietAgain.id(), quiet.id()) << "and still shares";
    GLint wrap = 0;
    glBindTexture(GL_TEXTURE_2D, second.id());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT) << "a cache hit keeps the first upload's wrap mode";
}

TEST_F(TextureCache, MissingImageFailsLoudlyAndIsNotCached) {
    const std::string path = dir.file("missing.png");
    Texture texture(path.c_str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(texture.upload());
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the upper-cased path.
    EXPECT_EQ(err.rfind("Unable to load " + upper(path) + ": ", 0), 0u) << "stderr: " << err;
    EXPECT_EQ(texture.id(), GLuint(-1)) << "a failed upload leaves id -1";
    testing::internal::CaptureStdout();
    // Asked with the upper-cased path because get is given the key itself; the path as written
    // could miss even if the image had been added. The capture keeps a log line out of the test
    // output.
    EXPECT_EQ(TextureManager::instance().get(upper(path).c_str()), -1) << "nothing was added to the cache";
    testing::internal::GetCapturedStdout();
}

TEST_F(TextureCache, CorruptAndOverlongPathsFailLikeMissingOnes) {
    // A PNG's signature and header chunk take 33 bytes, so the cut at 40 leaves the size readable
    // and breaks off inside the next chunk.
    const std::string truncated = dir.write("cut.png", pngFile(picW, picH, picture, true).substr(0, 40));
    // Never written to disk; the file name alone has 264 characters.
    const std::string longPath = dir.path() + "/" + std::string(260, 'a') + ".png";
    for (const std::string& path : {truncated, longPath}) {
        Texture texture(path.c_str());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(texture.upload()) << path.size() << "-character path";
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to load"), std::string::npos);
    }
}

TEST_F(TextureCache, FindsFilesWhoseCaseDiffersFromTheData) {
    // Folder, name and extension all differ in case from the path asked for below.
    dir.write("Sky/Cloud.PNG", pngFile(picW, picH, picture, true));
    Texture texture((dir.path() + "/sky/cloud.png").c_str());
    EXPECT_TRUE(texture.upload()) << "each component is matched ignoring case";
}

TEST_F(TextureCache, PaletteImagesAreConvertedToRgb) {
    // Two entries of red, green and blue. The pixels are 1 then 0, so the second entry, 200, 100,
    // 50, comes out first.
    const std::vector<uint8_t> palette = {10, 20, 30, 200, 100, 50};
    Texture texture(dir.write("pal.bmp", paletteBmpFile(2, 1, palette, {1, 0})).c_str());
    ASSERT_TRUE(texture.upload());
    EXPECT_EQ(internalFormat(texture.id()), GL_RGB);
    // Mipmaps are on here, yet the texels can be compared: 2 and 1 are powers of two, so GLU does
    // not rescale level 0.
    EXPECT_EQ(readBack(texture.id(), 2, 1), (std::vector<uint8_t>{200, 100, 50, 255, 10, 20, 30, 255}));
}

struct KindCase {
    const char* name;
    const char* path;
    bool shader;
};

// The last row turns on the leading "./": its first dot is the first character, so the text after
// it is "/data/explosion.shader", which is no shader extension. Likewise "shader.png" is not
// "shader".
const KindCase kindCases[] = {
    {"shader", "data/explosion.shader", true},
    {"shader in capitals", "data/explosion.SHADER", true},
    {"further extension", "data/explosion.shader.png", false},
    {"no dot", "data/explosion", false},
    {"dot in a folder name", "./data/explosion.shader", false},
};

TEST(TextureKind, DecidedByTheTextAfterTheFirstDot) {
    // No upload and no GL window are needed, as the path alone settles the kind.
    for (const KindCase& c : kindCases) EXPECT_EQ(Texture(c.path).isShader(), c.shader) << c.name;
}

TEST_F(TextureCache, MissingShaderFileUploadsWithNoStages) {
    Texture material(dir.file("none.shader").c_str());
    EXPECT_TRUE(material.upload()) << "a material never fails";
    EXPECT_EQ(material.stageCount(), 0);
    // 0, not the -1 of a failed image: the upload succeeded but there is no texture to name.
    EXPECT_EQ(material.id(), 0u);
}

// drawQuad mirrors the image: texture coordinate (1, 0) lands on the corner (-0.5, -0.5).
TEST_F(TextureCache, DrawQuadMirrorsLeftToRight) {
    // 2 x 1: left texel red, right texel blue.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    Texture texture(dir.write("lr.png", pngFile(2, 1, pixels, true)).c_str());
    texture.setMipmaps(false);
    ASSERT_TRUE(texture.upload());
    glMatrixMode(GL_MODELVIEW);
    // The quad is centred on the origin, so half a unit each way moves its lower left corner to
    // (0, 0) and lets it cover the window.
    glTranslatef(0.5f, 0.5f, 0);
    texture.drawQuad();
    // A quarter of the way across, the mirrored quad has texture coordinate 0.75, the centre of
    // the second of two texels. Linear filtering gives its pure colour there, and likewise the
    // first texel's at three quarters.
    const Pixel left = GlWindow::readPixel(GlWindow::width / 4, GlWindow::height / 2);
    const Pixel right = GlWindow::readPixel(3 * GlWindow::width / 4, GlWindow::height / 2);
    EXPECT_GT(left.b, 200) << "the image's right texel shows on the left";
    EXPECT_GT(right.r, 200) << "the image's left texel shows on the right";
}

} // namespace
