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

// Between the corner panels, under the top labels: where the players stand once they have walked
// towards each other.
int bluePlayerInTheMiddle(const ScreenCapture& shot) {
    return shot.count(170, 60, 400, 480, pureBlue);
}
int redPlayerInTheMiddle(const ScreenCapture& shot) {
    return shot.count(400, 60, 630, 480, pureRed);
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

    // Play runs slower than the wall clock on a loaded machine: each step waits for what the
    // screen shows, not for a fixed time.
    const auto menuShows = [](const ScreenCapture& shot) { return menuBoxPixels(shot) == 16 * 10; };
    const auto menuGone = [](const ScreenCapture& shot) { return menuBoxPixels(shot) == 0; };
    const auto bothWalkedIn = [](const ScreenCapture& shot) {
        return bluePlayerInTheMiddle(shot) > 20 && redPlayerInTheMiddle(shot) > 20;
    };
    display.run("xdotool key Return"); // "Bombayla Zapra!"
    EXPECT_TRUE(
        menuGone(ScreenCapture::once(display, screenshotDir + "/duel-2-round-start.png", menuGone, 30000)))
        << "the menu is gone once the round has started";
    display.run("xdotool keydown d keydown Left");
    const ScreenCapture round =
        ScreenCapture::once(display, screenshotDir + "/duel-3-round.png", bothWalkedIn, 60000);
    display.run("xdotool keyup d keyup Left keydown w keydown Up");
    pause(300);
    display.run("xdotool keyup w keyup Up");
    EXPECT_EQ(menuBoxPixels(round), 0) << "the menu is gone during the round";
    EXPECT_GT(bluePlayerInTheMiddle(round), 20) << "the blue player walked in from the left";
    EXPECT_GT(redPlayerInTheMiddle(round), 20) << "the red player walked in from the right";

    display.run("xdotool key Escape");
    const ScreenCapture menu =
        ScreenCapture::once(display, screenshotDir + "/duel-4-menu.png", menuShows, 30000);
    EXPECT_EQ(menuBoxPixels(menu), 16 * 10) << "escape brings the menu back";

    display.run("xdotool key Down Down Down Down Down Return"); // "Cikis"
    EXPECT_EQ(game.waitForExit(60000), 0)
        << "the exit item ends the program normally; stderr: " << game.standardError();
}

} // namespace
