// The real program played with real key presses on a display of its own, and looked at through
// screenshots (kept in the build folder under screenshots/ for a person to see).
#include "support/ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

const std::string program = std::string(ZAPRA_BINARY_DIR) + "/zapra";
const std::string screenshotDir = std::string(ZAPRA_BINARY_DIR) + "/screenshots";

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A virtual X display for one test, so that no other test's window takes its keys.
class PrivateDisplay {
public:
    PrivateDisplay()
        : server(std::make_unique<ChildProcess>(
              "/usr/bin/Xvfb", std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1024x768x24"},
              "/tmp")) {
        for (int waited = 0; waited < 10000 && number.empty(); waited += 50) {
            const std::string out = server->standardOutput();
            if (out.find('\n') != std::string::npos) number = out.substr(0, out.find('\n'));
            pause(50);
        }
    }
    // The server is killed, so its lock and socket files are removed here.
    ~PrivateDisplay() {
        server.reset();
        if (number.empty()) return;
        std::error_code ignored;
        std::filesystem::remove("/tmp/.X" + number + "-lock", ignored);
        std::filesystem::remove("/tmp/.X11-unix/X" + number, ignored);
    }
    bool ready() const { return !number.empty(); }
    std::string name() const { return ":" + number; }
    // Runs an X client command on this display and returns its standard output.
    std::string run(const std::string& command) const {
        return commandOutput("DISPLAY=" + name() + " " + command);
    }

private:
    std::unique_ptr<ChildProcess> server;
    std::string number;
};

// A screenshot of the whole display as 8-bit RGB, saved as a PNG as well.
class Screenshot {
public:
    Screenshot(const PrivateDisplay& display, const std::string& name) {
        std::filesystem::create_directories(screenshotDir);
        const std::string png = screenshotDir + "/" + name + ".png", rgb = png + ".rgb";
        display.run("import -window root " + png);
        std::istringstream size(commandOutput("identify -format '%w %h' " + png));
        size >> width >> height;
        commandOutput("convert " + png + " -depth 8 rgb:" + rgb);
        std::ifstream in(rgb, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        std::filesystem::remove(rgb);
    }
    bool valid() const { return width > 0 && bytes.size() == size_t(width) * size_t(height) * 3; }
    // Pixels in the rectangle (screen coordinates, y down) for which test says yes.
    template <typename Test> int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &bytes[(size_t(y) * width + x) * 3];
                if (test(p[0], p[1], p[2])) ++n;
            }
        return n;
    }

private:
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
};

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
int menuBoxPixels(const Screenshot& shot) {
    return shot.count(324, 226, 340, 236, menuGreen);
}

TEST(DuelProgram, ARoundIsStartedPlayedAndLeftThroughTheMenu) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "a virtual display starts";
    ChildProcess game(program, {}, ZAPRA_SOURCE_DIR, {"SDL_AUDIODRIVER=dummy", "DISPLAY=" + display.name()});
    std::string window;
    for (int waited = 0; waited < 15000 && window.empty(); waited += 100) {
        window = display.run("xdotool search --name '^FPS: [0-9]+$' 2>/dev/null | head -n 1");
        pause(100);
    }
    ASSERT_FALSE(window.empty()) << "the game's window shows its frame rate; stderr: "
                                 << game.standardError();
    window = window.substr(0, window.find('\n'));
    display.run("xdotool windowfocus --sync " + window);

    const Screenshot start(display, "duel-1-start");
    ASSERT_TRUE(start.valid()) << "a screenshot can be taken";
    EXPECT_EQ(menuBoxPixels(start), 16 * 10) << "the main menu is open at start";

    display.run("xdotool key Return"); // "Bombayla Zapra!"
    pause(1500);                       // both players hop in and land
    display.run("xdotool keydown d keydown Left");
    pause(2000);
    display.run("xdotool keyup d keyup Left keydown w keydown Up");
    pause(300);
    display.run("xdotool keyup w keyup Up");
    const Screenshot round(display, "duel-2-round");
    EXPECT_EQ(menuBoxPixels(round), 0) << "the menu is gone during the round";
    // Between the corner panels, under the top labels: the players after walking towards each other.
    EXPECT_GT(round.count(170, 60, 400, 480, pureBlue), 20) << "the blue player walked in from the left";
    EXPECT_GT(round.count(400, 60, 630, 480, pureRed), 20) << "the red player walked in from the right";

    display.run("xdotool key Escape");
    pause(500);
    const Screenshot menu(display, "duel-3-menu");
    EXPECT_EQ(menuBoxPixels(menu), 16 * 10) << "escape brings the menu back";

    display.run("xdotool key Down Down Down Down Down Return"); // "Cikis"
    EXPECT_EQ(game.waitForExit(10000), 0)
        << "the exit item ends the program normally; stderr: " << game.standardError();
}

} // namespace
