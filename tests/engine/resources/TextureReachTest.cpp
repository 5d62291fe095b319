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

// A power of two, since a picture of other sides reports the whole of itself as its reach, as the
// 48-pixel case below shows.
const int side = 64;

// An n x n picture, black but for a grey block from (x0, y0) to (x1, y1) inclusive (top row
// first, as image files keep them).
std::vector<uint8_t> blockPicture(int x0, int y0, int x1, int y1, int n = side) {
    // Everything outside the block is zero in all four channels. An empty range, such as (1, 1) to
    // (0, 0), paints no block and leaves the picture all black.
    std::vector<uint8_t> rgba(size_t(n) * n * 4, 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (int c = 0; c < 4; ++c)
                rgba[size_t(y * n + x) * 4 + c] = c == 3 ? 255 : 40;
    return rgba;
}

// A block of the picture drawn at a scale, all of it or its part from (0, 0) to (s1, t1), and
// which sides of that part the reach must leave out.
struct ReachCase {
    const char* name;
    int x0, y0, x1, y1; // the block, top row first
    float texelsPerPixel;
    float s1, t1;
    bool trimsAcross, trimsUp;
    bool lights = true; // the block shows in the part drawn
};

const ReachCase reachCases[] = {
    {"middle magnified four times", 30, 22, 35, 27, 0.25f, 1, 1, true, true},
    {"middle magnified a little", 30, 22, 35, 27, 0.9f, 1, 1, true, true},
    {"middle one to one", 30, 22, 35, 27, 1, 1, 1, true, true},
    {"middle a little smaller", 30, 22, 35, 27, 1.7f, 1, 1, true, true},
    {"middle just under a half", 30, 22, 35, 27, 1.9f, 1, 1, true, true},
    {"middle a half", 30, 22, 35, 27, 2, 1, 1, true, true},
    {"middle a little under a half", 30, 22, 35, 27, 2.2f, 1, 1, true, true},
    {"middle a third", 30, 22, 35, 27, 3, 1, 1, true, true},
    {"middle just over a quarter", 30, 22, 35, 27, 3.9f, 1, 1, true, true},
    {"middle a quarter", 30, 22, 35, 27, 4, 1, 1, true, true},
    {"middle a fifth", 30, 22, 35, 27, 5, 1, 1, true, true},
    {"middle an eighth", 30, 22, 35, 27, 8, 1, 1, true, true},
    // Repeat wrapping carries it to the right edge: all across, still trimmed upwards.
    {"at the left edge one to one", 1, 30, 4, 33, 1, 1, 1, false, true},
    {"at the left edge a half", 1, 30, 4, 33, 2, 1, 1, false, true},
    // A panel's picture: its lower left filled, drawn short of the top and right edges, where
    // the wrapped filtering would land.
    {"lower left, shown short of the far edges", 1, 30, 45, 62, 1.7f, 0.95f, 0.95f, true, true},
    {"beyond the part shown", 50, 22, 55, 27, 1, 0.5f, 1, true, true, false},
};

class TextureReach : public ::testing::TestWithParam<ReachCase> {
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
    const ReachCase& c = GetParam();
    const std::string path =
        dir.write("block.bmp", bmpFile(side, side, blockPicture(c.x0, c.y0, c.x1, c.y1)));
    Texture picture(path.c_str());
    ASSERT_TRUE(picture.upload());
    const float x0 = 0.1f, y0 = 0.1f;
    const float x1 = x0 + float(side) * c.s1 / c.texelsPerPixel / GlWindow::width;
    const float y1 = y0 + float(side) * c.t1 / c.texelsPerPixel / GlWindow::height;

    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(1, 1, 1);
    picture.begin();
    glBegin(GL_QUADS);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners) {
        glTexCoord2f(corner[0] * c.s1, corner[1] * c.t1); // an image: unit 0 alone
        glVertex2f(x0 + corner[0] * (x1 - x0), y0 + corner[1] * (y1 - y0));
    }
    glEnd();
    picture.end();
    glDisable(GL_BLEND);

    Texture::Area shown;
    shown.s1 = c.s1, shown.t1 = c.t1;
    const Texture::Area reach = picture.reachOfNonZero(c.texelsPerPixel, shown);
    EXPECT_EQ(reach.s1 - reach.s0 < c.s1, c.trimsAcross)
        << "the reach across: " << reach.s0 << " to " << reach.s1;
    EXPECT_EQ(reach.t1 - reach.t0 < c.t1, c.trimsUp)
        << "the reach upwards: " << reach.t0 << " to " << reach.t1;
    EXPECT_TRUE(reach.s0 >= 0 && reach.s1 <= c.s1 && reach.t0 >= 0 && reach.t1 <= c.t1)
        << "within the part shown";
    const float width = (x1 - x0) / c.s1, height = (y1 - y0) / c.t1;
    PixelBox box;
    ASSERT_TRUE(WindowMapping::current().box(x0 + reach.s0 * width, y0 + reach.t0 * height,
                                             x0 + reach.s1 * width, y0 + reach.t1 * height, box));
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
    EXPECT_EQ(lit > 0, c.lights) << lit << " pixels lit";
    EXPECT_EQ(outside, 0) << "lit pixels outside the reach " << box.x << ", " << box.y << " + " << box.width
                          << " x " << box.height;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextureReach, ::testing::ValuesIn(reachCases), CaseName());

struct WholeCase {
    const char* name;
    int side;
    std::vector<uint8_t> (*picture)();
};

// Pictures whose reach is the whole of them.
const WholeCase wholeCases[] = {
    {"all black", side, [] { return blockPicture(1, 1, 0, 0); }},
    {"sides not powers of two", 48, [] { return blockPicture(20, 20, 22, 22, 48); }},
};

TEST(TextureReachWhole, WhenTheImageIsBlackOrRescaled) {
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
    // Uploaded after the first under the same path, so it takes the GL texture from the cache and
    // decodes nothing. Not knowing where the block lies, it has to report the whole picture.
    Texture cached(path.c_str());
    ASSERT_TRUE(cached.upload());
    EXPECT_LT(first.reachOfNonZero(1).s1, 1.0f) << "the decoding texture knows its block";
    EXPECT_EQ(cached.width(), 0) << "the cached one never saw the image";
    EXPECT_EQ(cached.reachOfNonZero(1).s1, 1.0f);
}

} // namespace
