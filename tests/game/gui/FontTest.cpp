/*
 * Tests a bitmap font from its file bytes to the pixels it draws. FontFile::parse reads or rejects
 * bytes held in memory, while Font::create takes a path and a texture name made by the caller.
 * Drawing is judged by reading pixels back from a GL window. The current font is state shared by
 * all Font objects: begin selects one, the static drawText uses it and the static end clears it,
 * so text needs a create and a begin first. Most tests use a small font of two glyphs; the last
 * one loads the real font file.
 */
#include "game/gui/Font.h"
#include "game/gui/FontFile.h"

#include "GlfBytes.h"
#include "support/CaseName.h"
#include "support/GlWindow.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Glyph A in the bright left half of the texture, B in the half-bright right half, both away
// from the edges, where GL_CLAMP blends in the border colour.
const std::vector<FontGlyph> twoGlyphs = {{10, 20, 0.125f, 0.25f, 0.375f, 0.75f},
                                          {12, 20, 0.625f, 0.25f, 0.875f, 0.75f}};

// An 8 x 4 texture: four bright texels then four at half luminance in every row.
std::vector<uint8_t> twoGlyphTexels() {
    std::vector<uint8_t> texels;
    // Each texel is a luminance byte and an alpha byte of 255, so the texture takes 8 * 4 * 2 = 64
    // bytes.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column)
            texels.insert(texels.end(), {uint8_t(column < 4 ? 255 : 128), 255});
    return texels;
}

std::string twoGlyphFont() {
    return glfBytes(8, 4, 'A', 'B', twoGlyphs, twoGlyphTexels());
}

// Null means the bytes were accepted; anything else is the reason for refusal. The size is passed
// along because the data holds zero bytes.
const char* parse(FontFile& file, const std::string& bytes) {
    return file.parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(FontFile, ReadsHeaderGlyphsAndTexels) {
    FontFile file;
    // Fatal, like the glyph count check below, because the lines after it index into the glyphs.
    ASSERT_EQ(parse(file, twoGlyphFont()), nullptr) << "a well-formed file is accepted";
    EXPECT_EQ(file.textureWidth, 8);
    EXPECT_EQ(file.textureHeight, 4);
    EXPECT_EQ(file.firstChar, 'A');
    EXPECT_EQ(file.lastChar, 'B');
    ASSERT_EQ(file.glyphs.size(), 2u) << "one glyph per code from first to last";
    EXPECT_FLOAT_EQ(file.glyphs[1].width, 12) << "the second glyph's width";
    EXPECT_FLOAT_EQ(file.glyphs[1].left, 0.625f) << "the second glyph's left texture edge";
    EXPECT_FLOAT_EQ(file.glyphs[1].bottom, 0.75f) << "the second glyph's bottom texture edge";
    EXPECT_EQ(file.texels, twoGlyphTexels()) << "texels are kept byte for byte";
}

TEST(FontFile, AcceptsBytesAfterTheTexels) {
    FontFile file;
    EXPECT_EQ(parse(file, twoGlyphFont() + "trailing"), nullptr) << "bytes after the texel data are ignored";
}

struct RejectCase {
    const char* name;
    std::string bytes;
};

// The first rows cut a good file at successive places; the others spoil the header. A zero width
// needs 0 texel bytes, so a size check alone would let it through. The huge range has 2^32 codes,
// which wraps to 0 in 32 bits, and the huge texture's width times height wraps to 1. Sums done in
// 32 bits would therefore accept both.
const RejectCase rejectCases[] = {
    {"empty", ""},
    {"half a header", twoGlyphFont().substr(0, 12)},
    {"header only", twoGlyphFont().substr(0, 24)},
    {"glyph table cut", twoGlyphFont().substr(0, 24 + 30)},
    {"last texel byte missing", twoGlyphFont().substr(0, twoGlyphFont().size() - 1)},
    {"zero width", glfBytes(0, 1, 'A', 'B', twoGlyphs, {})},
    {"negative height", glfBytes(8, -4, 'A', 'B', twoGlyphs, twoGlyphTexels())},
    {"last before first", glfBytes(8, 4, 'B', 'A', twoGlyphs, twoGlyphTexels())},
    {"huge range", glfBytes(8, 4, -2147483647 - 1, 2147483647, twoGlyphs, twoGlyphTexels())},
    {"huge texture", glfBytes(2147483647, 2147483647, 'A', 'B', twoGlyphs, twoGlyphTexels())},
};

void PrintTo(const RejectCase& c, std::ostream* out) {
    *out << c.name;
}

class FontFileRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(FontFileRejects, HeadersThatDoNotFitTheFile) {
    FontFile file;
    EXPECT_NE(parse(file, GetParam().bytes), nullptr) << "the file is rejected: " << GetParam().name;
    EXPECT_TRUE(file.glyphs.empty()) << "a rejected file leaves no glyphs";
    EXPECT_TRUE(file.texels.empty()) << "a rejected file leaves no texels";
}

INSTANTIATE_TEST_SUITE_P(Table, FontFileRejects, ::testing::ValuesIn(rejectCases), CaseName());

class FontDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // The macro passes a fatal failure inside ensureOpen on to SetUp, which then stops before
        // any GL call is made without a context.
        ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen()) << "a GL window is needed";
        glGenTextures(1, &name);
        // One pixel per font unit, origin at (100, 300).
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, GlWindow::width, 0, GlWindow::height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        // This multiplies onto the modelview matrix as ensureOpen leaves it. The origin is at
        // (100, 300) only if that matrix is the identity.
        glTranslatef(100, 300, 0);
        glEnable(GL_TEXTURE_2D);
    }
    // TearDown runs before the members are destroyed, so the current font is cleared while `font`
    // still exists.
    void TearDown() override { Font::end(); }

    bool load(const std::string& bytes) { return font.create(dir.write("font.glf", bytes).c_str(), name); }
    // One channel is enough, since luminance goes equally into red, green and blue and the tests
    // draw in white.
    static uint8_t red(int x, int y) { return GlWindow::readPixel(x, y).r; }

    TempDir dir;
    GLuint name = 0;
    Font font;
};

TEST_F(FontDrawing, CreateUploadsTwoComponentTexelsAsStored) {
    // Three texels a row: rows of 6 bytes are not 4-byte aligned.
    const std::vector<uint8_t> texels = {10, 11, 20, 21, 30, 31, 40, 41, 50, 51, 60, 61};
    // With GL's default unpack alignment of 4, the second row would be read from byte 8 instead of
    // 6 and would start with 50, 51 instead of 40, 41.
    ASSERT_TRUE(load(glfBytes(3, 2, 'A', 'B', twoGlyphs, texels))) << "the font file loads";
    EXPECT_EQ(font.textureName(), name) << "the font draws with the caller's texture name";
    glBindTexture(GL_TEXTURE_2D, name);
    GLint width = 0, height = 0, format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // The old component count 2 and GL_LUMINANCE_ALPHA mean the same format, and a driver may
    // report either.
    EXPECT_TRUE(format == 2 || format == GL_LUMINANCE_ALPHA)
        << "two components: luminance and alpha (reported as " << format << ")";
    std::vector<uint8_t> back(texels.size());
    // With an alignment of 4 the second row would be written to bytes 8 to 13 of a 12-byte buffer.
    // The default is put back afterwards because GL state outlives the test.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, back.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(back, texels) << "the texture holds the file's texels row by row";
}

TEST_F(FontDrawing, GlyphsFollowThePenAndHangFromTheTopLine) {
    ASSERT_TRUE(load(twoGlyphFont()));
    glColor3f(1, 1, 1);
    font.begin();
    Font::drawText("AB");
    // Window x is 100 plus the pen position and window y is 300 minus the depth below the top
    // line. (105, 290) is thus 5 units into glyph A and 10 down, and x = 116 is 6 units into glyph
    // B. The tolerance of 2 allows for rounding in the colour.
    EXPECT_NEAR(red(105, 290), 255, 2) << "the first glyph spans x 0..10";
    EXPECT_NEAR(red(116, 290), 128, 2) << "the second glyph starts where the first one ends, at x = 10";
    EXPECT_NEAR(red(121, 290), 128, 2) << "the second glyph is 12 units wide";
    EXPECT_EQ(red(123, 290), 0) << "the pen stops at x = 22";
    EXPECT_EQ(red(105, 301), 0) << "nothing is drawn above the top line";
    EXPECT_NEAR(red(105, 281), 255, 2) << "the glyph hangs 20 units down";
    EXPECT_EQ(red(105, 279), 0) << "and no further";
}

TEST_F(FontDrawing, CharactersOutsideTheRangeAreSkipped) {
    ASSERT_TRUE(load(twoGlyphFont()));
    glColor3f(1, 1, 1);
    font.begin();
    // The literal is split because a hex escape takes in every hex digit after it: "\x01A" would
    // be the single character 0x1A. The codes 0x01, 0xC3 and 'z' lie outside the font's range of A
    // to B.
    Font::drawText("\x01"
                   "A"
                   "\xC3"
                   "z"
                   "B");
    EXPECT_NEAR(red(105, 290), 255, 2) << "the first drawable glyph starts at the origin";
    EXPECT_NEAR(red(116, 290), 128, 2) << "skipped characters do not move the pen";
    EXPECT_EQ(red(123, 290), 0) << "the pen stops after the two glyphs of the range";
}

TEST_F(FontDrawing, NothingIsDrawnWithoutACurrentFont) {
    ASSERT_TRUE(load(twoGlyphFont()));
    glColor3f(1, 1, 1);
    // The font is loaded but not begun here, so create alone must not make it current. Either of
    // the two draws would leave 255 at the pixel read below, so one reading covers both.
    Font::drawText("AB");
    font.begin();
    Font::end();
    Font::drawText("AB");
    EXPECT_EQ(red(105, 290), 0) << "text drawn before begin or after end leaves no trace";
}

TEST_F(FontDrawing, AFileThatCannotBeUsedLeavesAFontThatDrawsNothing) {
    struct {
        const char* what;
        std::string path;
    } cases[] = {{"missing file", dir.file("missing.glf")},
                 {"truncated file", dir.write("cut.glf", twoGlyphFont().substr(0, 40))}};
    // A new Font on each pass starts without glyphs, so nothing from the previous case can hide or
    // cause a failure. The cut at 40 bytes falls after the 24-byte header, inside the glyph table.
    for (const auto& c : cases) {
        Font broken;
        EXPECT_FALSE(broken.create(c.path.c_str(), name)) << "create fails: " << c.what;
        EXPECT_FALSE(broken.hasGlyphs()) << "no glyphs are kept: " << c.what;
        glColor3f(1, 1, 1);
        broken.begin();
        Font::drawText("AB");
        EXPECT_EQ(red(105, 290), 0) << "its text draws nothing: " << c.what;
    }
}

TEST(ShippedFont, CoversPrintableAsciiWithLinesTwoUnitsHigh) {
    ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen()) << "a GL window is needed";
    // The path is relative, so the test checks the font only when run from the folder that holds
    // data/; elsewhere it is skipped, not failed.
    if (!std::ifstream("data/font.glf")) GTEST_SKIP() << "data/font.glf is not there yet";
    GLuint name = 0;
    glGenTextures(1, &name);
    Font font;
    ASSERT_TRUE(font.create("data/font.glf", name)) << "the shipped font loads";
    EXPECT_LE(font.getFirstChar(), 32) << "the range starts at the blank or below";
    EXPECT_GE(font.getLastChar(), 126) << "the range reaches the tilde";
    for (int code = 32; code <= 126; ++code) {
        const FontGlyph* glyph = font.glyph(code);
        // Fatal, because the next lines read through the pointer. Heights from 1.5 to 2.5 pass the
        // check after it.
        ASSERT_NE(glyph, nullptr);
        EXPECT_NEAR(glyph->height, 2, 0.5) << "glyph heights fit lines 2 font units apart: " << char(code);
        EXPECT_GT(glyph->width, 0) << "every glyph advances the pen: " << char(code);
    }
}

} // namespace
