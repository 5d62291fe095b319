// The real program's options, and the program finding its data and settings away from the
// folder it was started in.
#include "game/Folders.h"
#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs the built game as a child process and judges it from outside, by its exit code, its two
// output streams and the files it leaves behind. The option cases have no display, so the game
// must answer and end before it needs one. The folder tests place the data beside a copied
// executable, in the working directory or nowhere, and those that open a window close it before
// they read the output. Every run has its HOME inside a temporary folder, which keeps the tester's
// own home folder out of the result.
struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    // Only the beginning is compared, so the help text after the usage line can change without
    // touching the table.
    const char* stdoutStart; // what standard output begins with
    const char* stderrStart; // what standard error begins with
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

// Help and version end with 0, and a command line the game cannot use ends with 2, as does a check
// whose replay file is missing. A wrong option wins over a good one before it: --version -x ends
// with 2.
const OptionCase optionCases[] = {
    {"help", {"--help"}, 0, "Usage: zapra [OPTION]\n", ""},
    {"help and verbose", {"--verbose", "--help"}, 0, "Usage: zapra [OPTION]\n", ""},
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
    // Searching backwards from position 0 can match only at the very start, so 0 means the text
    // begins this way and any other result fails.
    EXPECT_EQ(game.standardOutput().rfind(c.stdoutStart, 0), 0u) << c.name << ": " << game.standardOutput();
    EXPECT_EQ(game.standardError().rfind(c.stderrStart, 0), 0u) << c.name << ": " << game.standardError();
    // The folder is both the working directory and HOME, so this one look covers both places.
    EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing written, not even a config.ini: " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramOptions, ::testing::ValuesIn(optionCases), CaseName());

TEST(ProgramFolders, FindsItsDataBesideTheExecutableAndCreatesTheUsersConfigIni) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "a virtual display starts";
    TempDir dir;
    fs::create_directories(dir.file("program"));
    fs::create_directories(dir.file("work"));
    // The executable is copied because a link, once resolved, would lead back to the build folder,
    // and the data beside it would not be the data found. The data folder itself may be a link,
    // since only its contents are read.
    fs::copy_file(builtGame(), dir.file("program/zapra"));
    fs::create_directory_symlink(std::string(ZAPRA_SOURCE_DIR) + "/data", dir.file("program/data"));
    fs::copy_file(std::string(ZAPRA_SOURCE_DIR) + "/config.ini", dir.file("program/config.ini"));

    // None of the home, config and share folders exists yet, so the game has to create the path to
    // the player's config.ini itself.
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
    EXPECT_EQ(run.process().standardOutput().find("TextureManager::"), std::string::npos)
        << "the texture cache keeps quiet without --verbose: " << run.process().standardOutput();
    // The whole text is compared after the game has ended, so a change made to the new file during
    // the run would fail here too.
    EXPECT_EQ(fileContents(dir.file("config/zapra/config.ini")),
              fileContents(std::string(ZAPRA_SOURCE_DIR) + "/config.ini"))
        << "the player's config.ini starts as a copy of the defaults";
    EXPECT_TRUE(fs::is_empty(dir.file("work"))) << "the working directory is left as it was";
}

TEST(ProgramFolders, VerboseAddsTheTextureCacheLines) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "a virtual display starts";
    TempDir dir;
    fs::create_directory_symlink(std::string(ZAPRA_SOURCE_DIR) + "/data", dir.file("data"));
    dir.write("config.ini", "scrw = 800\nscrh = 600\n");
    GameOnDisplay run(display, dir.path(), {"SDL_AUDIODRIVER=dummy", "HOME=" + dir.path()}, builtGame(),
                      {"--verbose"});
    ASSERT_TRUE(run.started()) << "stderr: " << run.process().standardError();
    display.run(std::string(ZAPRA_BINARY_DIR) + "/tests/close_window " + run.windowId());
    EXPECT_EQ(run.process().waitForExit(60000), 0) << "and ends normally";
    const std::string out = run.process().standardOutput();
    // The two lines are searched for as one text, so the logo's miss must be followed at once by a
    // texture being added. The search below accepts a hit on any texture.
    EXPECT_NE(out.find("TextureManager::get() : not in cache! (DATA/LOGO.PNG)\nTextureManager::add() : id = "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("TextureManager::get() : in cache! id = "), std::string::npos) << out;
}

// A folder with only config.ini, as when a second copy is started from a folder of its own
// without the game's data: one message first that says where data/ was looked for, and an end.
TEST(ProgramFolders, WithoutDataItSaysWhereItLookedAndEnds) {
    // The installed folder is one of the places searched, so with data there the game would find
    // it and the message tested here would not appear.
    if (fs::exists(Folders::program().installedDataFolder() + "/data/font.glf"))
        GTEST_SKIP() << "an installed game's data is found";
    TempDir dir;
    dir.write("config.ini", "scrw = 800\nscrh = 600\n");
    ChildProcess game(builtGame(), {}, dir.path(), {"DISPLAY=", "HOME=" + dir.path()});
    EXPECT_EQ(game.waitForExit(60000), 1);
    const std::string said = game.standardError();
    // The temporary folder's path is resolved first because the message names the real directory,
    // which differs when the path runs through a link. The match at position 0 also proves that no
    // other error came before it.
    EXPECT_EQ(said.rfind("zapra: no data folder found; looked for data/ in:\n  " +
                             fs::canonical(dir.path()).string() + " (the working directory)\n",
                         0),
              0u)
        << said;
    EXPECT_NE(said.find(" (the installed data)\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("Unable to load"), std::string::npos) << said;
    EXPECT_EQ(game.standardOutput(), "") << "no sound error either";
}

} // namespace
