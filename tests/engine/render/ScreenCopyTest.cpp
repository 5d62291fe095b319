// The screen copy puts back exactly the pixels it took, in their places, whatever the viewport,
// also behind the scissor box of a letterboxed full screen; a viewport that has moved since is
// refused, so the owner draws afresh.
#include "engine/render/ScreenCopy.h"

#include "support/GlWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Viewport {
    const char* name;
    int x, y, width, height;
    bool scissored; // the scissor box on the viewport, as around a letterboxed picture
};

// A different colour in every row and column, so that a copy put back mirrored or shifted by
// one pixel shows.
void drawPattern() {
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glVertex2f(0, 0);
    glColor3f(0, 1, 0);
    glVertex2f(1, 0);
    glColor3f(1, 1, 1);
    glVertex2f(1, 1);
    glColor3f(0, 0, 1);
    glVertex2f(0, 1);
    glEnd();
}

std::vector<uint8_t> readWindow() {
    std::vector<uint8_t> pixels(size_t(GlWindow::width) * GlWindow::height * 4);
    glReadPixels(0, 0, GlWindow::width, GlWindow::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

class ScreenCopyTest : public ::testing::TestWithParam<Viewport> {
protected:
    void SetUp() override {
        GlWindow::ensureOpen();
        GlWindow::resetState();
    }
    void TearDown() override {
        glViewport(0, 0, GlWindow::width, GlWindow::height);
        glDisable(GL_SCISSOR_TEST);
    }
};

TEST_P(ScreenCopyTest, PutsBackTheCapturedPixelsInTheirPlaces) {
    const Viewport v = GetParam();
    glClearColor(0.3f, 0.3f, 0.3f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(v.x, v.y, v.width, v.height);
    drawPattern();
    const std::vector<uint8_t> drawn = readWindow();
    glScissor(v.x, v.y, v.width, v.height);
    if (v.scissored) glEnable(GL_SCISSOR_TEST);

    ScreenCopy copy;
    if (!copy.capture()) GTEST_SKIP() << "this GL has no framebuffer blits";
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT); // the whole window: the copy must fill its viewport again
    if (v.scissored) glEnable(GL_SCISSOR_TEST);
    EXPECT_TRUE(copy.draw()) << "the copy goes back over its own viewport";
    EXPECT_TRUE(readWindow() == drawn) << "every pixel inside and outside the viewport as drawn";

    drawPattern(); // the picture changes under the copy: a second capture takes the new one
    glColor3f(0, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(0, 1);
    glEnd();
    const std::vector<uint8_t> redrawn = readWindow();
    ASSERT_TRUE(copy.capture());
    drawPattern();
    copy.draw();
    EXPECT_TRUE(readWindow() == redrawn) << "the second capture replaces the first";

    glViewport(v.x + 1, v.y, v.width, v.height);
    EXPECT_FALSE(copy.draw()) << "a moved viewport is refused";
    glViewport(v.x, v.y, v.width + 1, v.height);
    EXPECT_FALSE(copy.draw()) << "so is a larger one";
    EXPECT_TRUE(readWindow() == redrawn) << "and nothing is drawn then";
}

INSTANTIATE_TEST_SUITE_P(Viewports, ScreenCopyTest,
                         ::testing::Values(Viewport{"window", 0, 0, GlWindow::width, GlWindow::height, false},
                                           Viewport{"letterbox", 37, 21, 701, 523, false},
                                           Viewport{"letterbox_scissored", 37, 21, 701, 523, true}),
                         [](const ::testing::TestParamInfo<Viewport>& info) { return info.param.name; });

} // namespace
