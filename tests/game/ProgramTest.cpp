// The real program, started as a player starts it.
#include "support/ChildProcess.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Runs the built game twice, once on a private display where its window is closed from outside and
// once with a video driver that does not exist, and checks how each run ends and what it reports.
const std::string program = std::string(ZAPRA_BINARY_DIR) + "/zapra";

TEST(Program, ShowsTheFrameRateAndEndsWithZeroWhenTheWindowIsClosed) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "a virtual display starts";
    GameOnDisplay run(display, ZAPRA_SOURCE_DIR, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(run.started()) << "the caption shows the frame rate within seconds; stderr: "
                               << run.process().standardError();
    display.run(std::string(ZAPRA_BINARY_DIR) + "/tests/close_window " + run.windowId());
    EXPECT_EQ(run.process().waitForExit(60000), 0) << "closing the window ends the program normally";
}

TEST(Program, AWindowThatCannotOpenIsReportedAndEndsTheProgram) {
    TempDir dir;
    std::filesystem::create_directory_symlink(std::string(ZAPRA_SOURCE_DIR) + "/data", dir.file("data"));
    // An unknown driver name makes SDL's start-up fail on any machine, whether or not it has a
    // display.
    ChildProcess game(program, {}, dir.path(), {"SDL_VIDEODRIVER=no-such-driver"});
    // A parent process sees only the low eight bits of an exit code, so -1 arrives as 255.
    EXPECT_EQ(game.waitForExit(60000), 255) << "exit code -1";
    const std::string err = game.standardError();
    EXPECT_EQ(err.rfind("SDL baslatiminda hata! ", 0), 0u) << "first why, in SDL's words: " << err;
    EXPECT_NE(err.find("\ninitTorva() :: ERROR :: multitexturing not supported!"), std::string::npos) << err;
    std::ifstream errorFile(dir.file("BaseApp_ERROR.txt"));
    std::stringstream text;
    text << errorFile.rdbuf();
    // The comparison is exact, so a second line from the multitexturing failure would break it.
    EXPECT_EQ(text.str(), "SDL pencereyi acamadi!\n") << "both failures leave only the window line";
}

} // namespace
