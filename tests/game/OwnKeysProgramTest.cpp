// Own keys in the real program: config.ini gives blue other keys, real key presses (xdotool) walk
// blue with them and no longer with today's, the how-to-play panel names them (its screenshot is
// kept under the build folder's screenshots/ for a person to see), and a key the game uses itself
// is refused with one line on standard error.
#include "support/PrivateDisplay.h"
#include "support/ScreenCapture.h"
#include "support/TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string screenshotDir = std::string(ZAPRA_BINARY_DIR) + "/screenshots";

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool pureBlue(int r, int g, int b) {
    return b > 60 && r < 30 && g < 30;
}

class OwnKeysProgram : public ::testing::Test {
protected:
    // Starts the game with these lines added to a windowed 800 x 600 config.ini.
    void start(const std::string& configLines) {
        folder.write("config.ini", "scrw = 800\nscrh = 600\nfullscreen = 0\nmusic = off\n" + configLines);
        ASSERT_EQ(symlink((std::string(ZAPRA_SOURCE_DIR) + "/data").c_str(), folder.file("data").c_str()), 0);
        ASSERT_TRUE(display.ready()) << "a virtual display starts";
        game = std::make_unique<GameOnDisplay>(display, folder.path(),
                                               std::vector<std::string>{"SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(game->started()) << "stderr: " << game->process().standardError();
        display.run("xdotool windowfocus --sync " + game->windowId());
    }
    void keys(const std::string& names) { display.run("xdotool key --delay 150 " + names); }
    // Holds a key down for `ms` milliseconds.
    void hold(const std::string& name, int ms) {
        display.run("xdotool keydown " + name);
        pause(ms);
        display.run("xdotool keyup " + name);
    }
    ScreenCapture capture(const std::string& name) const {
        return ScreenCapture(display, screenshotDir + "/own-keys-" + name + ".png");
    }
    // The mean column of blue's pixels above the corner panels: where blue stands; -1 for none.
    double blueColumn(const std::string& name) const {
        const ScreenCapture shot = capture(name);
        double sum = 0;
        int count = 0;
        for (int x = 0; x < 800; x += 2) {
            const int n = shot.count(x, 40, x + 1, 520, pureBlue);
            sum += double(x) * n, count += n;
        }
        return count ? sum / count : -1;
    }
    // Waits until blue stands still (three looks 400 ms apart agree); its column then.
    double blueAtRest(const std::string& name) {
        double last = blueColumn(name);
        int agreeing = 0;
        for (int tries = 0; tries < 60 && agreeing < 2; ++tries) {
            pause(400);
            const double now = blueColumn(name);
            agreeing = now >= 0 && std::abs(now - last) < 0.5 ? agreeing + 1 : 0;
            last = now;
        }
        return last;
    }
    // Holds a key down until blue has gone past `column` in the direction `sign` (+1 right), for at
    // most 20 s: play time may run well behind the wall clock on a loaded machine.
    void walkPast(const std::string& key, double column, int sign, const std::string& name) {
        display.run("xdotool keydown " + key);
        for (int waited = 0; waited < 20000 && sign * (blueColumn(name) - column) <= 0; waited += 200)
            pause(200);
        display.run("xdotool keyup " + key);
    }
    void quitThroughTheMenu() {
        keys("Escape Up Up Up Up Up Down Down Down Down Down Return");
        EXPECT_EQ(game->process().waitForExit(60000), 0) << "stderr: " << game->process().standardError();
    }

    TempDir folder;
    PrivateDisplay display;
    std::unique_ptr<GameOnDisplay> game;
};

TEST_F(OwnKeysProgram, BlueWalksWithItsOwnKeysAndThePanelNamesThem) {
    start("keys_blue = j l i k left ctrl\n");
    if (HasFatalFailure()) return;
    keys("Down Down Down Return"); // "Nasi oynicam?"
    pause(500);
    ASSERT_TRUE(capture("how-to-play").valid()) << "the panel naming the keys in force is kept for a person";
    keys("Escape Up Up Up Up Up Down Return"); // "Roketle Zapra!"
    const double landed = blueAtRest("landed");
    ASSERT_GE(landed, 0) << "blue is on the screen";

    hold("d", 800); // today's walk right
    EXPECT_NEAR(blueAtRest("after-d"), landed, 1.0) << "today's key walks blue no more";
    walkPast("l", landed + 8, +1, "walking-right"); // its own
    const double walked = blueAtRest("after-l");
    EXPECT_GT(walked, landed + 8) << "its own walk-right key walks blue right";
    walkPast("j", walked - 8, -1, "walking-left");
    EXPECT_LT(blueAtRest("after-j"), walked - 8) << "and its walk-left key back";

    quitThroughTheMenu();
    EXPECT_EQ(game->process().standardError().find("keys_blue"), std::string::npos)
        << "good keys give no warning: " << game->process().standardError();
}

TEST_F(OwnKeysProgram, AKeyTheGameUsesItselfIsRefusedAndTodaysKeysPlay) {
    start("keys_blue = a d w s m\n");
    if (HasFatalFailure()) return;
    keys("Down Return");
    const double landed = blueAtRest("refused-landed");
    walkPast("d", landed + 8, +1, "refused-walking");
    EXPECT_GT(blueAtRest("refused-after-d"), landed + 8) << "today's keys play";
    quitThroughTheMenu();
    EXPECT_NE(
        game->process().standardError().find(
            "config.ini: keys_blue = a d w s m: m is one of the game's own keys; using a d w s space\n"),
        std::string::npos)
        << "one line names the file, the key and today's keys: " << game->process().standardError();
}

} // namespace
