// SIGTERM and SIGINT (Ctrl+C) end the real game as its menu's "Cikis" does, at whatever moment of
// its start-up or play they come.
#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/PrivateDisplay.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

enum class Moment {
    Catchable,   // the program has a handler for the signal (the earliest it can answer it)
    WindowShown, // its window is on the screen, still loading
    Playing,     // the caption shows the frame rate
};

struct SignalCase {
    const char* name;
    Moment moment;
    int number;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

const SignalCase signalCases[] = {
    {"TermAsSoonAsItCanBeCaught", Moment::Catchable, SIGTERM},
    {"InterruptAsSoonAsItCanBeCaught", Moment::Catchable, SIGINT},
    {"TermWhenTheWindowAppears", Moment::WindowShown, SIGTERM},
    {"InterruptWhenTheWindowAppears", Moment::WindowShown, SIGINT},
    {"TermWhilePlaying", Moment::Playing, SIGTERM},
};

// True when the process has its own handler for the signal (SigCgt in /proc).
bool catches(pid_t pid, int number) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (number - 1)) & 1;
    return false;
}

// True when the process runs the game, not still the fork of this test program on its way to exec:
// that one carries this program's handlers (SDL's, once a test here opened a window), and a signal
// it catches is lost with it.
bool runsTheGame(pid_t pid) {
    std::error_code error;
    return std::filesystem::equivalent("/proc/" + std::to_string(pid) + "/exe", builtGame(), error);
}

bool reached(Moment moment, const PrivateDisplay& display, ChildProcess& game, int number) {
    switch (moment) {
    case Moment::Catchable:
        return runsTheGame(game.id()) && catches(game.id(), number);
    case Moment::WindowShown:
        return !display.run("xdotool search --onlyvisible --class zapra 2>/dev/null").empty();
    case Moment::Playing:
        return !display.run("xdotool search --name '^FPS: [0-9]+$' 2>/dev/null").empty();
    }
    return false;
}

class QuitSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(QuitSignal, EndsTheGameNormally) {
    const SignalCase& c = GetParam();
    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "a virtual display starts";
    ChildProcess game(builtGame(), {}, ZAPRA_SOURCE_DIR,
                      {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!reached(c.moment, display, game, c.number)) {
        ASSERT_EQ(game.waitForExit(5), -1000) << "the game ended by itself: " << game.standardError();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the moment never came: " << c.name;
    }
    game.sendSignal(c.number);
    EXPECT_EQ(game.waitForExit(60000), 0)
        << c.name << ": the game ends as its quit item ends it; stderr: " << game.standardError();
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitSignal, ::testing::ValuesIn(signalCases), CaseName());

} // namespace
