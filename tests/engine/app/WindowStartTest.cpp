// Opening the window for real, in a child process: a display that answers late, sizes no window
// can have, no display at all. Each failure keeps the error file and exit code and says why.
#include "engine/app/BaseApp.h"

#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// An application that asks for a stencil buffer as the game does and reports what it got.
class StencilApp : public BaseApp {
protected:
    void onPreVideo() override {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    }
    void onFrame() override {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        std::printf("stencil bits %d\n", bits);
        requestQuit();
    }
};

// The child's side: runs only when a parent test starts this program with ZAPRA_WINDOW_CHILD
// set to the window size ("800x600").
TEST(WindowChild, OpensTheWindowItIsAskedFor) {
    const char* size = std::getenv("ZAPRA_WINDOW_CHILD");
    if (!size) GTEST_SKIP() << "runs as the child of the window start tests";
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(size, "%dx%d", &width, &height), 2);
    StencilApp app;
    app.setSize(width, height);
    app.run();
    std::fflush(stdout);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<ChildProcess> startChild(const std::string& cwd, const std::string& size,
                                         const std::string& display) {
    return std::make_unique<ChildProcess>("/proc/self/exe",
                                          std::vector<std::string>{"--gtest_filter=WindowChild.*"}, cwd,
                                          std::vector<std::string>{"ZAPRA_WINDOW_CHILD=" + size, display});
}

// A display number no server uses now.
int freeDisplayNumber() {
    for (int n = 300 + getpid() % 500;; ++n)
        if (!std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
            !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            return n;
}

// The X server comes up only after the program has started: the program asks the display
// again until it answers, and its window has the stencil buffer it asked for.
TEST(WindowStart, ADisplayThatAnswersLateIsWaitedFor) {
    TempDir dir;
    const int number = freeDisplayNumber();
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    const auto start = std::chrono::steady_clock::now();
    auto child = startChild(dir.path(), "320x200", "DISPLAY=:" + std::to_string(number));
    ChildProcess server("/usr/bin/Xvfb", {":" + std::to_string(number), "-noreset", "-screen", "0", "640x480x24"},
                        "/tmp");
    while (!std::filesystem::exists(socket) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto serverUp = std::chrono::steady_clock::now() - start;
    const int code = child->waitForExit(60000);
    const std::string out = child->standardOutput();
    if (code != 0 && serverUp > std::chrono::milliseconds(1500))
        GTEST_SKIP() << "the X server took longer to start than the program waits";
    EXPECT_EQ(code, 0) << "the program ran once the display answered: " << child->standardError();
    int bits = 0;
    ASSERT_NE(out.find("stencil bits "), std::string::npos) << out;
    std::sscanf(out.c_str() + out.find("stencil bits "), "stencil bits %d", &bits);
    EXPECT_GE(bits, 1) << "the stencil buffer was asked for and granted";
    EXPECT_FALSE(std::filesystem::exists(dir.file("BaseApp_ERROR.txt"))) << "no error was written";
    std::error_code ignored;
    std::filesystem::remove("/tmp/.X" + std::to_string(number) + "-lock", ignored);
    std::filesystem::remove(socket, ignored);
}

struct FailureCase {
    const char* name;
    const char* size;
    const char* display; // "" keeps the test's own display; "none" names one no server runs
    const char* said;    // what standard error says
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

const FailureCase failureCases[] = {
    {"negative width", "-5x600", "", "SDL pencereyi acamadi! window size -5 x 600 is outside 1 to 16384"},
    {"negative height", "800x-1", "", "SDL pencereyi acamadi! window size 800 x -1 is outside"},
    {"huge size", "100000x600", "", "SDL pencereyi acamadi! window size 100000 x 600 is outside"},
    {"no display running", "800x600", "none", "SDL baslatiminda hata! "},
    {"no display named", "800x600", "DISPLAY=", "SDL baslatiminda hata! "},
};

class WindowFailures : public ::testing::TestWithParam<FailureCase> {};

// The error file and the exit code stay as they were; standard error now also says why, and
// no text console takes over the terminal.
TEST_P(WindowFailures, KeepTheErrorFileAndExitCodeAndSayWhy) {
    const FailureCase& c = GetParam();
    TempDir dir;
    std::string display = c.display;
    if (display == "none") display = "DISPLAY=:" + std::to_string(freeDisplayNumber());
    if (display.empty())
        display = std::string("DISPLAY=") + (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    auto child = startChild(dir.path(), c.size, display);
    EXPECT_EQ(child->waitForExit(60000), 255) << c.name;
    const std::string err = child->standardError();
    const size_t said = err.find(c.said);
    ASSERT_NE(said, std::string::npos) << c.name << ": " << err;
    EXPECT_GT(err.find('\n', said), said + std::strlen(c.said)) << "a reason follows: " << err;
    if (std::strcmp(c.display, "") != 0) {
        const char* named = c.display[0] == 'n' ? "(the X display :" : "(DISPLAY names no X display)";
        EXPECT_NE(err.find(named), std::string::npos) << "the display is named: " << err;
    }
    EXPECT_NE(err.find("initTorva() :: ERROR :: multitexturing not supported!"), std::string::npos) << err;
    EXPECT_EQ(readText(dir.file("BaseApp_ERROR.txt")), "SDL pencereyi acamadi!\n") << c.name;
    EXPECT_EQ(child->standardOutput().find("\x1b["), std::string::npos) << "no terminal control codes";
}

INSTANTIATE_TEST_SUITE_P(Table, WindowFailures, ::testing::ValuesIn(failureCases), CaseName());

// The game itself, with a size no window can have in its config.ini.
TEST(WindowStart, TheGameSaysWhyItsWindowDidNotOpen) {
    TempDir dir;
    dir.write("config.ini", "scrw = -5\nscrh = 600\n");
    std::filesystem::create_directory_symlink(std::string(ZAPRA_SOURCE_DIR) + "/data", dir.file("data"));
    ChildProcess game(std::string(ZAPRA_BINARY_DIR) + "/zapra", {}, dir.path());
    EXPECT_EQ(game.waitForExit(60000), 255);
    EXPECT_NE(game.standardError().find("SDL pencereyi acamadi! window size -5 x 600"), std::string::npos)
        << game.standardError();
    EXPECT_EQ(readText(dir.file("BaseApp_ERROR.txt")), "SDL pencereyi acamadi!\n");
}

} // namespace
