// The game settings panel in the real program, through real key presses (xdotool): with
// settings_menu = 1 the menu offers it, the arrows change its values, config.ini is rewritten
// with its own comment kept, and the next round plays the wind (its arrow shows). The panel's
// screenshot is kept under the build folder's screenshots/ for a person to see.
#include "support/PrivateDisplay.h"
#include "support/ScreenCapture.h"
#include "support/TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string screenshotDir = std::string(ZAPRA_BINARY_DIR) + "/screenshots";

// The wind arrow's light yellow, at the top middle of an 800 x 600 window.
bool arrowColour(int r, int g, int b) {
    return r > 240 && g > 240 && b > 195 && b < 235;
}

TEST(SettingsProgram, TheArrowKeysChangeTheSettingsWhichConfigIniKeepsAndTheNextRoundPlays) {
    TempDir folder;
    const std::string ownLines = "scrw = 800\nscrh = 600\n# my own comment\nmusic = off\nsettings_menu = 1\n";
    const std::string config = folder.write("config.ini", ownLines);
    ASSERT_EQ(symlink((std::string(ZAPRA_SOURCE_DIR) + "/data").c_str(), folder.file("data").c_str()), 0);
    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "a virtual display starts";
    GameOnDisplay game(display, folder.path(), {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.started()) << "stderr: " << game.process().standardError();
    const auto keys = [&](const std::string& names) { display.run("xdotool key --delay 150 " + names); };
    display.run("xdotool windowfocus --sync " + game.windowId());

    keys("Down Down Down Return Right Down Down Right Right"); // wind light, sudden death 90 s
    const std::string expected = ownLines + "wind = 1\nsudden_death = 90\n";
    for (int waited = 0; waited < 20000 && fileContents(config) != expected; waited += 100)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(fileContents(config), expected) << "only the changed keys' lines are written, at the end";
    ASSERT_TRUE(ScreenCapture(display, screenshotDir + "/settings-panel.png").valid());

    keys("Escape Up Up Up Return"); // "Bombayla Zapra!"
    int arrow = 0;
    for (int tries = 0; tries < 100 && arrow < 30; ++tries)
        arrow = ScreenCapture(display, screenshotDir + "/settings-round.png")
                    .count(300, 15, 480, 50, arrowColour);
    EXPECT_GE(arrow, 30) << "the round plays with wind: its arrow (or, calm, its short bar) shows";

    keys("Escape Up Up Up Up Up Up Down Down Down Down Down Down Return"); // "Cikis", the seventh item
    EXPECT_EQ(game.process().waitForExit(60000), 0) << "stderr: " << game.process().standardError();
}

} // namespace
