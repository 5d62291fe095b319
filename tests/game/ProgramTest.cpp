// The real program, started as a player starts it.
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

const std::string program = std::string(ZAPRA_BINARY_DIR) + "/zapra";

TEST(Program, ShowsTheFrameRateAndEndsWithZeroWhenTheWindowIsClosed) {
    ChildProcess game(program, {}, ZAPRA_SOURCE_DIR, {"SDL_AUDIODRIVER=dummy"});
    const std::string window = waitForWindow("^FPS: [0-9]+$", 15000);
    ASSERT_FALSE(window.empty()) << "the caption shows the frame rate within seconds; stderr: "
                                 << game.standardError();
    commandOutput(std::string(ZAPRA_BINARY_DIR) + "/tests/close_window " + window);
    EXPECT_EQ(game.waitForExit(10000), 0) << "closing the window ends the program normally";
}

TEST(Program, AWindowThatCannotOpenIsReportedAndEndsTheProgram) {
    TempDir dir;
    ChildProcess game(program, {}, dir.path(), {"SDL_VIDEODRIVER=no-such-driver"});
    EXPECT_EQ(game.waitForExit(10000), 255) << "exit code -1";
    EXPECT_EQ(game.standardError(), "initTorva() :: ERROR :: multitexturing not supported!");
    std::ifstream errorFile(dir.file("BaseApp_ERROR.txt"));
    std::stringstream text;
    text << errorFile.rdbuf();
    EXPECT_EQ(text.str(), "SDL pencereyi acamadi!\n") << "both failures leave only the window line";
}

} // namespace
