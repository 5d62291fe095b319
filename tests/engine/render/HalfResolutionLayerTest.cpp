// Blended squares drawn through the half-resolution layer look like the same squares drawn into
// the frame (within the enlargement's rounding), leave every pixel away from them exactly as it
// was, and stay hidden where something nearer was drawn first.
#include "engine/render/HalfResolutionLayer.h"

#include "engine/render/VertexBatch.h"
#include "support/GlWindow.h"

#include <GL/gl.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Draws the same three overlapping blended squares twice, straight into the window and through
// HalfResolutionLayer, and compares the two readbacks pixel by pixel. Each run of drawSquares
// clears the window and paints the background and bar first, so both runs start alike. The layered
// run calls begin, then blend, takeMatrices and touch ahead of each square, then end and composite
// before the pixels are read. A second test needs no drawing and holds carries to a table of blend
// factors.
struct Square {
    float x0, y0, x1, y1; // 0..1 across the window
    float rgba[4];
    GLenum source, destination;
};

// The squares overlap, so their order counts: the first two share x 0.30 to 0.45 and y 0.20 to
// 0.40. All three cross the bar at x 0.32 to 0.36.
const Square squares[] = {
    {0.10f, 0.10f, 0.45f, 0.40f, {0.9f, 0.5f, 0.2f, 0.6f}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {0.30f, 0.20f, 0.50f, 0.45f, {0.2f, 0.3f, 0.9f, 0.5f}, GL_SRC_ALPHA, GL_ONE},
    {0.25f, 0.05f, 0.40f, 0.30f, {0.4f, 0.4f, 0.1f, 0.7f}, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
};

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
    // With the depth test off GL writes no depth either, so the background leaves the cleared
    // depth for the bar to pass.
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

std::vector<uint8_t> readWindow() {
    std::vector<uint8_t> pixels(size_t(GlWindow::width) * GlWindow::height * 4);
    glReadPixels(0, 0, GlWindow::width, GlWindow::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<uint8_t> drawSquares(bool throughLayer) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawBackgroundAndBar();
    glEnable(GL_BLEND);
    // All squares lie at z = 0. If they wrote depth, GL_LESS would reject each later one where it
    // overlaps an earlier one.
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
    if (layered) {
        layer.end();
        layer.composite();
    }
    // glClear obeys the depth mask. Left off, it would keep this run's bar depth, and the next
    // run's bar would fail GL_LESS against its equal.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    return readWindow();
}

TEST(HalfResolutionLayer, CarriesBlendsWhoseResultItCanKeep) {
    // A layer can keep colour plus one factor for the frame beneath. Factors that read the
    // destination need the frame itself, and GL_ONE_MINUS_SRC_COLOR needs a factor per channel.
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
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int(straight[i + c]) - int(layered[i + c]));
                sum += d, worst = std::max(worst, d);
            }
            farOff += worst > 16;
            // Taken at pixel centres: column 479 gives u = 0.599 and column 480 gives 0.601, the
            // first that counts as away.
            const float u = (float(x) + 0.5f) / GlWindow::width, v = (float(y) + 0.5f) / GlWindow::height;
            const bool away = u > 0.6f || v > 0.55f; // two tiles beyond every square
            changedAway += away && worst > 0;
            // Samples stay 4 pixels inside the bar's sides (0.005 of 800) and below its top, clear
            // of edges that the enlargement may blur.
            changedOnBar += u > 0.325f && u < 0.355f && v < 0.59f && worst > 0;
        }
    const double pixels = double(GlWindow::width) * GlWindow::height;
    EXPECT_LT(sum / (pixels * 3), 0.5) << "mean difference of a channel";
    EXPECT_LT(farOff / pixels, 0.01) << "share of pixels off by more than 16";
    EXPECT_EQ(changedAway, 0) << "pixels changed away from every square";
    EXPECT_EQ(changedOnBar, 0) << "pixels of the nearer bar changed";
}

} // namespace
