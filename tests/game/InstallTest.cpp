// `cmake --install` of this build into a prefix of its own, as a player installs it: it builds
// what it installs (./run.sh builds only the game, not the manual page), and the installed game
// finds its data beside its own folder, wherever the prefix is.
#include "support/ChildProcess.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const std::string build = ZAPRA_BINARY_DIR;

TEST(Install, BuildsWhatItInstallsAndTheGameFindsItsDataInAnyPrefix) {
    TempDir dir;
    // What ./run.sh leaves: the game built, the manual page not.
    for (const char* made : {"zapra.6.gz", "changelog.gz"})
        fs::remove(build + "/" + made);
    const std::string prefix = dir.file("prefix");
    ChildProcess install(ZAPRA_CMAKE, {"--install", build, "--prefix", prefix}, dir.path());
    ASSERT_EQ(install.waitForExit(300000), 0) << install.standardOutput() << install.standardError();
    for (const char* file : {"bin/zapra", "share/zapra/data/font.glf", "share/zapra/config.ini",
                             "share/man/man6/zapra.6.gz", "share/doc/zapra/changelog.gz"})
        EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file << " is installed";

    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "a virtual display starts";
    fs::create_directories(dir.file("work"));
    GameOnDisplay run(
        display, dir.file("work"),
        {"SDL_AUDIODRIVER=dummy", "HOME=" + dir.file("home"), "XDG_CONFIG_HOME=", "XDG_DATA_HOME="},
        prefix + "/bin/zapra");
    ASSERT_TRUE(run.started()) << "the installed game starts from an empty folder; stderr: "
                               << run.process().standardError();
    display.run(build + "/tests/close_window " + run.windowId());
    EXPECT_EQ(run.process().waitForExit(60000), 0) << "and ends normally";
    const std::string said = run.process().standardOutput() + run.process().standardError();
    EXPECT_EQ(said.find("Unable to load"), std::string::npos) << "every data file was found: " << said;
    EXPECT_EQ(fileContents(dir.file("home/.config/zapra/config.ini")),
              fileContents(prefix + "/share/zapra/config.ini"))
        << "the player's config.ini is a copy of the installed defaults";
}

} // namespace
