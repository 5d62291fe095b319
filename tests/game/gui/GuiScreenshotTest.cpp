// Renders the built GUI with the shipped font over a cleared window and saves each screen as a
// PNG in the build folder, for a person to look at.
#include "game/gui/Gui.h"

#include "support/GlWindow.h"
#include "support/ImageFiles.h"

#include <GL/gl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const int w = GlWindow::width, h = GlWindow::height;

std::vector<uint8_t> readFrame() {
    std::vector<uint8_t> bottomUp(size_t(w) * h * 4), topDown(bottomUp.size());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(&bottomUp[(h - 1 - y) * row], row, &topDown[y * row]);
    return topDown;
}

// Draws the GUI over a black window and writes it to <build>/<name>.png; returns the pixels.
std::vector<uint8_t> shoot(Gui& gui, const std::string& name) {
    GlWindow::resetState();
    gui.draw();
    const std::vector<uint8_t> frame = readFrame();
    const std::string path = std::string(ZAPRA_BINARY_DIR) + "/" + name + ".png";
    std::ofstream(path, std::ios::binary) << pngFile(w, h, frame, false);
    EXPECT_TRUE(std::ifstream(path).good()) << "the screenshot was written: " << path;
    return frame;
}

// Counts pixels in a screen-space rectangle (0..1, y up) whose red outweighs green by far.
int reddishPixels(const std::vector<uint8_t>& frame, float left, float right, float bottom, float top) {
    int count = 0;
    for (int y = int((1 - top) * h); y < int((1 - bottom) * h); ++y)
        for (int x = int(left * w); x < int(right * w); ++x) {
            const uint8_t* p = &frame[(size_t(y) * w + x) * 4];
            if (p[0] > p[1] + 60) ++count;
        }
    return count;
}

// The menu, the credits and the how-to-play panel in `language`, saved as gui-<screen><suffix>.png,
// with the score shown under the message bar.
void saveScreens(Language language, const char* score, const std::string& suffix) {
    if (!std::ifstream("data/font.glf")) GTEST_SKIP() << "data/font.glf is not there yet";
    ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen()) << "a GL window is needed";
    Gui gui;
    gui.build(nullptr, language);
    ASSERT_TRUE(gui.getRoot().getFont().hasGlyphs()) << "the shipped font loads";
    gui.setAmmo(10, 10);
    gui.getMapLabel()->setText("data/ova.map");
    gui.showMessage("Zapra 0.2  -  emberfall'06");
    gui.setScore(score);
    gui.setSpeech(3, 5, "merhaba!", 17, 4.5f, "hazir misin?");

    const std::vector<uint8_t> menu = shoot(gui, "gui-menu" + suffix);
    EXPECT_GT(reddishPixels(menu, 0.435f, 0.585f, 0.57f, 0.6f), 20)
        << "the first menu item's text shows in the highlight colour";
    gui.showCredits(true);
    shoot(gui, "gui-credits" + suffix);
    gui.showCredits(false);
    gui.showHowToPlay(true);
    shoot(gui, "gui-howto" + suffix);
}

TEST(GuiScreenshots, SavesTheMenuAndEachPanelInTheShippedFont) {
    saveScreens(Language::Turkish, "Mavi 2 - 1 Kirmizi", "");
}

TEST(GuiScreenshots, SavesTheEnglishMenuAndPanels) {
    saveScreens(Language::English, "Blue 2 - 1 Red  (first to 3)", "-en");
}

} // namespace
