// Blended squares drawn through the half-resolution layer look like the same squares drawn into
// the frame (within the enlargement's rounding), leave every pixel away from them exactly as it
// was, and stay hidden where something nearer was drawn first. Textures read through the layer's
// sampler come from the mip level the frame reads.
#include "engine/render/HalfResolutionLayer.h"

#include "engine/app/GlExtensions.h"
#include "engine/render/VertexBatch.h"
#include "support/GlWindow.h"

#include <GL/gl.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One flat rectangle with the blend factors it is meant to be drawn with.
struct Square {
    float x0, y0, x1, y1; // 0..1 across the window
    float rgba[4];
    GLenum source, destination;
};

// Each pair overlaps and the blends differ, so the result depends on the order and on what is
// already there. All three cross the bar at x 0.32 to 0.36, and none reaches past x 0.50 or y
// 0.45, which the "away" limits below rely on.
const Square squares[] = {
    {0.10f, 0.10f, 0.45f, 0.40f, {0.9f, 0.5f, 0.2f, 0.6f}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {0.30f, 0.20f, 0.50f, 0.45f, {0.2f, 0.3f, 0.9f, 0.5f}, GL_SRC_ALPHA, GL_ONE},
    {0.25f, 0.05f, 0.40f, 0.30f, {0.4f, 0.4f, 0.1f, 0.7f}, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
};

// Sends colour and corners only. The square's blend factors are not applied here: the caller sets
// them first, on the GL or on the layer.
void sendSquare(const Square& square, float z) {
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS, 0);
    batch.colour4v(square.rgba);
    batch.vertex(square.x0, square.y0, z);
    batch.vertex(square.x1, square.y0, z);
    batch.vertex(square.x1, square.y1, z);
    batch.vertex(square.x0, square.y1, z);
    batch.end();
}

// A shaded background, and a grey bar nearer than z = 0 that must hide the squares behind it.
void drawBackgroundAndBar() {
    glDisable(GL_BLEND);
    // With the depth test off the GL writes no depth either, so the background leaves the cleared
    // depth as it is and only the bar can hide a square.
    glDisable(GL_DEPTH_TEST);
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS, 0);
    batch.colour(0.1f, 0.6f, 0.3f);
    batch.vertex(0, 0, -0.9f);
    batch.vertex(1, 0, -0.9f);
    batch.colour(0.7f, 0.8f, 1.0f);
    batch.vertex(1, 1, -0.9f);
    batch.vertex(0, 1, -0.9f);
    batch.end();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    sendSquare({0.32f, 0.0f, 0.36f, 0.6f, {0.5f, 0.5f, 0.5f, 1}, GL_ONE, GL_ZERO}, 0.5f);
}

// RGBA rows from the bottom up; at four bytes a pixel the GL's default row alignment adds no
// padding.
std::vector<uint8_t> readWindow() {
    std::vector<uint8_t> pixels(size_t(GlWindow::width) * GlWindow::height * 4);
    glReadPixels(0, 0, GlWindow::width, GlWindow::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Draws the whole scene afresh by one of the two ways and returns the window's pixels. If the
// layer cannot begin, the expectation fails and the squares go straight into the frame instead.
std::vector<uint8_t> drawSquares(bool throughLayer) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawBackgroundAndBar();
    glEnable(GL_BLEND);
    // All squares lie at z = 0 and the test is GL_LESS, so if the first one wrote depth, the
    // others would be rejected where they overlap it.
    glDepthMask(GL_FALSE);
    HalfResolutionLayer layer;
    const bool layered = throughLayer && layer.begin();
    EXPECT_EQ(layered, throughLayer) << "the layer should be usable on this GL";
    for (const Square& square : squares) {
        if (layered) {
            layer.blend(square.source, square.destination);
            layer.takeMatrices();
            layer.touch(square.x0, square.y0, square.x1, square.y1, 0);
        } else {
            glBlendFunc(square.source, square.destination);
        }
        sendSquare(square, 0);
    }
    // The layer's drawing is ended before its result is put over the frame; the pixels are read
    // only after that.
    if (layered) {
        layer.end();
        layer.composite();
    }
    // glClear obeys the depth mask, so leaving it off would carry this run's bar depth into the
    // next run.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    return readWindow();
}

// The carried pairs keep the frame whole or scale it by one minus the source alpha, with a source
// factor that does not depend on the frame. The refused ones read the frame's colour or alpha, dim
// each channel by its own amount, or replace the frame outright.
TEST(HalfResolutionLayer, CarriesBlendsWhoseResultItCanKeep) {
    const struct {
        GLenum source, destination;
        bool carried;
    } blends[] = {
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true},
        {GL_SRC_ALPHA, GL_ONE, true},
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, true},
        {GL_ONE, GL_ONE, true},
        {GL_DST_COLOR, GL_ZERO, false},
        {GL_ONE_MINUS_DST_ALPHA, GL_ONE, false},
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, false},
        {GL_ONE, GL_ZERO, false},
    };
    for (const auto& blend : blends)
        EXPECT_EQ(HalfResolutionLayer::carries(blend.source, blend.destination), blend.carried)
            << "source 0x" << std::hex << blend.source << ", destination 0x" << blend.destination;
}

TEST(HalfResolutionLayer, LooksLikeTheFrameAndLeavesTheRestAlone) {
    GlWindow::ensureOpen();
    GlWindow::resetState();
    ASSERT_TRUE(HalfResolutionLayer::usable()) << "Mesa offers framebuffer objects and separate blending";
    const std::vector<uint8_t> straight = drawSquares(false);
    const std::vector<uint8_t> layered = drawSquares(true);
    double sum = 0;
    int farOff = 0, changedAway = 0, changedOnBar = 0;
    for (int y = 0; y < GlWindow::height; ++y)
        for (int x = 0; x < GlWindow::width; ++x) {
            const size_t i = (size_t(y) * GlWindow::width + x) * 4;
            int worst = 0;
            // Only red, green and blue are compared; alpha is left out.
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int(straight[i + c]) - int(layered[i + c]));
                sum += d, worst = std::max(worst, d);
            }
            farOff += worst > 16;
            // The half moves the sample to the pixel's centre, in the same 0..1 units as the
            // squares.
            const float u = (float(x) + 0.5f) / GlWindow::width, v = (float(y) + 0.5f) / GlWindow::height;
            const bool away = u > 0.6f || v > 0.55f; // two tiles beyond every square
            changedAway += away && worst > 0;
            // The strip stays 0.005 inside the bar's sides and 0.01 below its top, so pixels on
            // the bar's edges are not counted.
            changedOnBar += u > 0.325f && u < 0.355f && v < 0.59f && worst > 0;
        }
    const double pixels = double(GlWindow::width) * GlWindow::height;
    EXPECT_LT(sum / (pixels * 3), 0.5) << "mean difference of a channel";
    EXPECT_LT(farOff / pixels, 0.01) << "share of pixels off by more than 16";
    EXPECT_EQ(changedAway, 0) << "pixels changed away from every square";
    EXPECT_EQ(changedOnBar, 0) << "pixels of the nearer bar changed";
}

// A 64 x 64 texture whose every mip level is one colour of its own, as the GL would filter it
// (linear within the nearest level), or one colour and no mipmaps.
const uint8_t levelColours[7][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},    {255, 255, 0},
                                    {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};
const uint8_t plainColour[3] = {200, 100, 50};

// The minifying filter picks a single level, so the colour read back names the level it came from.
// The texture is left bound, and the caller deletes it.
GLuint makeTexture(bool mipmapped) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sides 64, 32, 16, 8, 4, 2, 1 give levels 0 to 6, one for each row of levelColours. The chain
    // must reach 1 x 1, or a texture with a mipmap filter is incomplete.
    for (int level = 0, side = 64; side >= 1 && (mipmapped || level == 0); ++level, side /= 2) {
        const uint8_t* rgb = mipmapped ? levelColours[level] : plainColour;
        std::vector<uint8_t> texels;
        for (int i = 0; i < side * side; ++i)
            texels.insert(texels.end(), {rgb[0], rgb[1], rgb[2], 255});
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    return texture;
}

// A textured rectangle `wide` x `high` frame pixels about the window's centre, straight into the
// frame or through the layer; the colour at its centre.
Pixel drawTextured(GLuint texture, float wide, float high, bool throughLayer) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    HalfResolutionLayer layer;
    const bool layered = throughLayer && layer.begin();
    EXPECT_EQ(layered, throughLayer) << "the layer should be usable on this GL";
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Half the size over the window's size: 16 pixels wide gives 0.5 plus and minus 8 / width.
    const float x0 = 0.5f - wide / 2 / GlWindow::width, x1 = 0.5f + wide / 2 / GlWindow::width;
    const float y0 = 0.5f - high / 2 / GlWindow::height, y1 = 0.5f + high / 2 / GlWindow::height;
    if (layered) {
        layer.blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        layer.takeMatrices();
        layer.touch(x0, y0, x1, y1, 0);
        // Passes a corner and the two edges along which s and t run from 0 to 1. At half
        // resolution a 16 pixel rectangle covers 8 layer pixels, so unaided filtering would take
        // 64 / 8 = 8, level 3, where the frame takes 64 / 16 = 4, level 2.
        layer.sampleNearest({x0, y0, 0}, {x1 - x0, 0, 0}, {0, y1 - y0, 0});
    }
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& st : corners) {
        // Each pair serves twice: as the texture coordinate and as the choice between the low and
        // high edge.
        batch.texCoord(st[0], st[1]);
        batch.vertex(st[0] ? x1 : x0, st[1] ? y1 : y0, 0);
    }
    batch.end();
    if (layered) {
        layer.end();
        // A sampler object left bound would override the filters of textures drawn later. Starting
        // at -1 keeps a query that writes nothing from passing as 0.
        GLint bound = -1;
        glGetIntegerv(GL_SAMPLER_BINDING, &bound);
        EXPECT_EQ(bound, 0) << "after end() textures should be read with their own filters";
        layer.composite();
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    return GlWindow::readPixel(GlWindow::width / 2, GlWindow::height / 2);
}

TEST(HalfResolutionLayer, ReadsTexturesAtTheLevelTheFrameReads) {
    GlWindow::ensureOpen();
    GlWindow::resetState();
    ASSERT_TRUE(torva::samplersUsable()) << "Mesa offers sampler objects";
    const GLuint mipmapped = makeTexture(true), plain = makeTexture(false);
    // The expected level is log2(64 / side) for the shorter side, rounded to the nearest: 12
    // pixels give 2.4, so 2; 10 give 2.7, so 3; 64 x 8 gives 3 from its height. At 96 pixels the
    // texture is enlarged and level 0 is read.
    const struct {
        GLuint texture;
        float wide, high; // frame pixels
        const uint8_t* rgb;
    } cases[] = {
        {mipmapped, 96, 96, levelColours[0]}, // magnified
        {mipmapped, 32, 32, levelColours[1]}, {mipmapped, 16, 16, levelColours[2]},
        {mipmapped, 12, 12, levelColours[2]}, // 2.4 levels down: the nearest is 2
        {mipmapped, 10, 10, levelColours[3]}, // 2.7 levels down
        {mipmapped, 64, 8, levelColours[3]},  // the steeper side decides
        {plain, 16, 16, plainColour},         // no mipmaps: never incomplete, never black
    };
    // Both ways are held to the expected colour, not just to each other, so a wrong level shared
    // by the two still fails.
    for (const auto& c : cases) {
        const Pixel straight = drawTextured(c.texture, c.wide, c.high, false);
        const Pixel layered = drawTextured(c.texture, c.wide, c.high, true);
        for (const Pixel& pixel : {straight, layered})
            EXPECT_EQ((std::vector<int>{pixel.r, pixel.g, pixel.b}),
                      (std::vector<int>{c.rgb[0], c.rgb[1], c.rgb[2]}))
                << c.wide << " x " << c.high << " pixels, "
                << (&pixel == &straight ? "in the frame" : "through the layer");
    }
    GLint minFilter = 0;
    glBindTexture(GL_TEXTURE_2D, mipmapped);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST) << "the texture's own filter should be left alone";
    glDeleteTextures(1, &mipmapped);
    glDeleteTextures(1, &plain);
}

} // namespace
