// The real program played with real key presses on a display of its own, and looked at through
// screenshots (kept in the build folder under screenshots/ for a person to see).
#include "support/PrivateDisplay.h"
#include "support/ScreenCapture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

const std::string screenshotDir = std::string(ZAPRA_BINARY_DIR) + "/screenshots";

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool menuGreen(int r, int g, int b) {
    return g > r + 40 && g > b + 40 && g < 160;
}
bool pureBlue(int r, int g, int b) {
    return b > 60 && r < 30 && g < 30;
}
bool pureRed(int r, int g, int b) {
    return r > 60 && g < 30 && b < 30;
}

// A corner of the menu's box with no item text on it (the window sits at the top left).
int menuBoxPixels(const ScreenCapture& shot) {
    return shot.count(324, 226, 340, 236, menuGreen);
}

TEST(DuelProgram, ARoundIsStartedPlayedAndLeftThroughTheMenu) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "a virtual display starts";
    GameOnDisplay run(display, ZAPRA_SOURCE_DIR, {"SDL_AUDIODRIVER=dummy"});
    ChildProcess& game = run.process();
    ASSERT_TRUE(run.started()) << "the game's window shows its frame rate; stderr: " << game.standardError();
    display.run("xdotool windowfocus --sync " + run.windowId());

    const ScreenCapture start(display, screenshotDir + "/duel-1-start.png");
    ASSERT_TRUE(start.valid()) << "a screenshot can be taken";
    EXPECT_EQ(menuBoxPixels(start), 16 * 10) << "the main menu is open at start";

    display.run("xdotool key Return"); // "Bombayla Zapra!"
    pause(1500);                       // both players hop in and land
    display.run("xdotool keydown d keydown Left");
    pause(2000);
    display.run("xdotool keyup d keyup Left keydown w keydown Up");
    pause(300);
    display.run("xdotool keyup w keyup Up");
    const ScreenCapture round(display, screenshotDir + "/duel-2-round.png");
    EXPECT_EQ(menuBoxPixels(round), 0) << "the menu is gone during the round";
    // Between the corner panels, under the top labels: the players after walking towards each other.
    EXPECT_GT(round.count(170, 60, 400, 480, pureBlue), 20) << "the blue player walked in from the left";
    EXPECT_GT(round.count(400, 60, 630, 480, pureRed), 20) << "the red player walked in from the right";

    display.run("xdotool key Escape");
    pause(500);
    const ScreenCapture menu(display, screenshotDir + "/duel-3-menu.png");
    EXPECT_EQ(menuBoxPixels(menu), 16 * 10) << "escape brings the menu back";

    display.run("xdotool key Down Down Down Down Down Return"); // "Cikis"
    EXPECT_EQ(game.waitForExit(60000), 0)
        << "the exit item ends the program normally; stderr: " << game.standardError();
}

} // namespace
