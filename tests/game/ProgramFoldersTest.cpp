// The real program's options, and the program finding its data and settings away from the
// folder it was started in.
#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* stdoutStart; // what standard output begins with
    const char* stderrStart; // what standard error begins with
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

const OptionCase optionCases[] = {
    {"help", {"--help"}, 0, "Usage: zapra [OPTION]\n", ""},
    {"short help", {"-h"}, 0, "Usage: zapra [OPTION]\n", ""},
    {"version", {"--version"}, 0, "zapra 0.2.0\n", ""},
    {"unknown option", {"--fast"}, 2, "", "zapra: unknown option: --fast\nUsage: zapra [OPTION]\n"},
    {"unknown option after a known one", {"--version", "-x"}, 2, "", "zapra: unknown option: -x\nUsage:"},
    {"an argument", {"map.map"}, 2, "", "zapra: unexpected argument: map.map\nUsage:"},
    {"a replay without its file", {"--replay"}, 2, "", "zapra: --replay needs a file\nUsage:"},
    {"a check without a replay", {"--check"}, 2, "", "zapra: --check needs --replay FILE\nUsage:"},
    {"a check of a missing replay", {"--replay", "none.zrp", "--check"}, 2, "",
     "zapra: cannot read the replay none.zrp (No such file or directory)\n"},
};

class ProgramOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ProgramOptions, AnswerAndEndWithoutOpeningAWindow) {
    const OptionCase& c = GetParam();
    TempDir dir;
    // Without a display the game could not start: an answer proves it was never tried.
    ChildProcess game(builtGame(), c.args, dir.path(), {"DISPLAY=", "HOME=" + dir.path()});
    EXPECT_EQ(game.waitForExit(60000), c.exitCode) << c.name;
    EXPECT_EQ(game.standardOutput().rfind(c.stdoutStart, 0), 0u) << c.name << ": " << game.standardOutput();
    EXPECT_EQ(game.standardError().rfind(c.stderrStart, 0), 0u) << c.name << ": " << game.standardError();
    EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing written, not even a config.ini: " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramOptions, ::testing::ValuesIn(optionCases), CaseName());

TEST(ProgramFolders, FindsItsDataBesideTheExecutableAndCreatesTheUsersConfigIni) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "a virtual display starts";
    TempDir dir;
    fs::create_directories(dir.file("program"));
    fs::create_directories(dir.file("work"));
    fs::copy_file(builtGame(), dir.file("program/zapra"));
    fs::create_directory_symlink(std::string(ZAPRA_SOURCE_DIR) + "/data", dir.file("program/data"));
    fs::copy_file(std::string(ZAPRA_SOURCE_DIR) + "/config.ini", dir.file("program/config.ini"));

    GameOnDisplay run(display, dir.file("work"),
                      {"SDL_AUDIODRIVER=dummy", "HOME=" + dir.file("home"),
                       "XDG_CONFIG_HOME=" + dir.file("config"), "XDG_DATA_HOME=" + dir.file("share")},
                      dir.file("program/zapra"));
    ASSERT_TRUE(run.started()) << "the game starts from an empty folder; stderr: "
                               << run.process().standardError();
    display.run(std::string(ZAPRA_BINARY_DIR) + "/tests/close_window " + run.windowId());
    EXPECT_EQ(run.process().waitForExit(60000), 0) << "and ends normally";
    EXPECT_EQ(run.process().standardOutput().find("Unable to load"), std::string::npos)
        << "every picture was found: " << run.process().standardOutput();
    EXPECT_EQ(run.process().standardError().find("Unable to load"), std::string::npos)
        << "every picture was found: " << run.process().standardError();
    EXPECT_EQ(fileContents(dir.file("config/zapra/config.ini")),
              fileContents(std::string(ZAPRA_SOURCE_DIR) + "/config.ini"))
        << "the player's config.ini starts as a copy of the defaults";
    EXPECT_TRUE(fs::is_empty(dir.file("work"))) << "the working directory is left as it was";
}

} // namespace
