// Where a picture can show anything but black: every pixel a drawn quad lights, at any scale,
// lies inside the reach the texture reports, so a draw scissored to it loses nothing.
#include "engine/render/WindowMapping.h"
#include "engine/resources/Texture.h"

#include "support/CaseName.h"
#include "support/GlWindow.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const int side = 64;

// An n x n picture, black but for a grey block from (x0, y0) to (x1, y1) inclusive (top row
// first, as image files keep them).
std::vector<uint8_t> blockPicture(int x0, int y0, int x1, int y1, int n = side) {
    std::vector<uint8_t> rgba(size_t(n) * n * 4, 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (int c = 0; c < 4; ++c)
                rgba[size_t(y * n + x) * 4 + c] = c == 3 ? 255 : 40;
    return rgba;
}

struct Scale {
    const char* name;
    float texelsPerPixel;
};

class TextureReach : public ::testing::TestWithParam<Scale> {
protected:
    void SetUp() override {
        GlWindow::ensureOpen();
        GlWindow::resetState();
    }
    TempDir dir;
};

// The quad is drawn adding its texels to a black window, so any texel filtering lets through
// shows, however faint.
TEST_P(TextureReach, HoldsEveryPixelTheFilteredPictureLights) {
    const float texelsPerPixel = GetParam().texelsPerPixel;
    const std::string path = dir.write("block.bmp", bmpFile(side, side, blockPicture(30, 22, 35, 27)));
    Texture picture(path.c_str());
    ASSERT_TRUE(picture.upload());
    const float x0 = 0.1f, y0 = 0.1f;
    const float x1 = x0 + float(side) / texelsPerPixel / GlWindow::width;
    const float y1 = y0 + float(side) / texelsPerPixel / GlWindow::height;

    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(1, 1, 1);
    picture.begin();
    glBegin(GL_QUADS);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        glTexCoord2f(c[0], c[1]); // an image: unit 0 alone
        glVertex2f(x0 + c[0] * (x1 - x0), y0 + c[1] * (y1 - y0));
    }
    glEnd();
    picture.end();
    glDisable(GL_BLEND);

    const Texture::Area reach = picture.reachOfNonZero(texelsPerPixel);
    EXPECT_LT(reach.s1 - reach.s0, 1.0f) << "a block in the middle reaches less than the whole picture";
    PixelBox box;
    ASSERT_TRUE(WindowMapping::current().box(x0 + reach.s0 * (x1 - x0), y0 + reach.t0 * (y1 - y0),
                                             x0 + reach.s1 * (x1 - x0), y0 + reach.t1 * (y1 - y0), box));
    std::vector<uint8_t> pixels(size_t(GlWindow::width) * GlWindow::height * 4);
    glReadPixels(0, 0, GlWindow::width, GlWindow::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0, outside = 0;
    for (int y = 0; y < GlWindow::height; ++y)
        for (int x = 0; x < GlWindow::width; ++x) {
            const uint8_t* p = &pixels[size_t(y * GlWindow::width + x) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            ++lit;
            outside += x < box.x || y < box.y || x >= box.x + box.width || y >= box.y + box.height;
        }
    EXPECT_GT(lit, 0) << "the block shows";
    EXPECT_EQ(outside, 0) << "lit pixels outside the reach " << box.x << ", " << box.y << " + " << box.width
                          << " x " << box.height;
}

INSTANTIATE_TEST_SUITE_P(Scales, TextureReach,
                         ::testing::Values(Scale{"magnified four times", 0.25f}, Scale{"one to one", 1},
                                           Scale{"a little smaller", 1.7f}, Scale{"a half", 2},
                                           Scale{"a third", 3}, Scale{"a quarter", 4}, Scale{"an eighth", 8}),
                         CaseName());

struct WholeCase {
    const char* name;
    int side;
    std::vector<uint8_t> (*picture)();
};

// Pictures whose reach is the whole of them.
const WholeCase wholeCases[] = {
    {"block near an edge (wrapping carries it across)", side, [] { return blockPicture(1, 30, 4, 33); }},
    {"all black", side, [] { return blockPicture(1, 1, 0, 0); }},
    {"sides not powers of two", 48, [] { return blockPicture(20, 20, 22, 22, 48); }},
};

TEST(TextureReachWhole, WhenTheBlockCouldWrapTheImageIsBlackOrRescaled) {
    GlWindow::ensureOpen();
    TempDir dir;
    for (const WholeCase& c : wholeCases) {
        const std::string name = "whole" + std::to_string(&c - wholeCases) + ".bmp";
        Texture picture(dir.write(name, bmpFile(c.side, c.side, c.picture())).c_str());
        ASSERT_TRUE(picture.upload()) << c.name;
        const Texture::Area reach = picture.reachOfNonZero(1);
        EXPECT_TRUE(reach.s0 == 0 && reach.t0 == 0 && reach.s1 == 1 && reach.t1 == 1) << c.name;
    }
}

TEST(TextureReachWhole, ForATextureThisObjectDidNotDecode) {
    GlWindow::ensureOpen();
    TempDir dir;
    const std::string path = dir.write("shared.bmp", bmpFile(side, side, blockPicture(30, 30, 31, 31)));
    Texture first(path.c_str());
    ASSERT_TRUE(first.upload());
    Texture cached(path.c_str());
    ASSERT_TRUE(cached.upload());
    EXPECT_LT(first.reachOfNonZero(1).s1, 1.0f) << "the decoding texture knows its block";
    EXPECT_EQ(cached.width(), 0) << "the cached one never saw the image";
    EXPECT_EQ(cached.reachOfNonZero(1).s1, 1.0f);
}

} // namespace
