// Where the program reads its data and settings and writes its files: a working directory of its
// own, a folder beside the executable, the installed data folder and the XDG folders.
#include "game/Folders.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or removes it, for nullopt) for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string before set() runs, because the pointer getenv returns
    // may stop being valid once the environment changes.
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        set(value);
    }
    // An empty `previous` means the variable did not exist, so it is removed again rather than
    // left as an empty string.
    ~ScopedEnv() { set(previous); }

private:
    void set(const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Only the pointer is kept and the destructor still uses it, so the name must outlive the
    // object; the string literals passed here do.
    const char* name;
    std::optional<std::string> previous;
};

// Places a game could live in (a working directory, an executable's folder in an installation's
// bin/, that installation's data, the data folder fixed at build time) and a home for the XDG
// folders.
class FoldersTest : public ::testing::Test {
protected:
    // Both XDG variables are removed so that the settings of whoever runs the tests cannot leak
    // in, and HOME points into the temporary directory so that the fallbacks under it land there
    // too. The four places are made without any data/ folder; each test adds what it needs.
    FoldersTest()
        : folders(dir.file("prefix/bin"), dir.file("share/zapra")), home("HOME", dir.file("home")),
          dataHome("XDG_DATA_HOME", std::nullopt), configHome("XDG_CONFIG_HOME", std::nullopt) {
        for (const char* place : {"work", "prefix/bin", "share/zapra", "home"})
            fs::create_directories(dir.file(place));
    }
    void giveData(const std::string& place) const { dir.write(place + "/data/font.glf", "font"); }

    // Must stay the first member: the initialisers of `folders` and `home` call dir.file(), and
    // members are built in declaration order. It is also destroyed last, after the environment is
    // restored.
    TempDir dir;
    Folders folders;
    ScopedEnv home, dataHome, configHome;
};

struct RootCase {
    const char* name;
    std::vector<std::string> withData; // places whose data/ holds the font
    const char* expected;              // the place chosen; "." for the working directory, "" for none
    std::vector<std::string> withBareData = {}; // places with a data/ folder and no font in it
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows two to five no longer offer the place the row before them chose, so the next candidate has
// to win. With the executable's folder at prefix/bin, for example, row three removes the font
// there and expects prefix/share/zapra, a sibling of bin. The last row has no font anywhere, only
// two bare data/ folders, and the earlier candidate wins.
const RootCase rootCases[] = {
    {"the working directory first", {"work", "prefix/bin", "prefix/share/zapra", "share/zapra"}, "."},
    {"then beside the executable", {"prefix/bin", "prefix/share/zapra", "share/zapra"}, "prefix/bin"},
    {"then the data of the prefix the executable is in",
     {"prefix/share/zapra", "share/zapra"},
     "prefix/share/zapra"},
    {"or of its games folder", {"prefix/share/games/zapra", "share/zapra"}, "prefix/share/games/zapra"},
    {"then the installed data", {"share/zapra"}, "share/zapra"},
    {"none when there is none", {}, ""},
    {"else the first data folder at all", {}, "prefix/bin", {"prefix/bin", "share/zapra"}},
};

class DataRoots : public FoldersTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(DataRoots, TheFirstPlaceWhoseDataHoldsTheFontIsChosen) {
    const RootCase& c = GetParam();
    for (const std::string& place : c.withData)
        giveData(place);
    for (const std::string& place : c.withBareData)
        fs::create_directories(dir.file(place + "/data"));
    ScopedChdir inside(dir.file("work"));
    const std::string chosen = c.expected;
    // "." and "" are compared as they stand, since dataRoot() returns them literally; other places
    // become paths in the temporary directory, so "prefix/bin" turns into dir.file("prefix/bin").
    const std::string expected = chosen == "." || chosen.empty() ? chosen : dir.file(chosen);
    EXPECT_EQ(folders.dataRoot(), expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, DataRoots, ::testing::ValuesIn(rootCases), CaseName());

// A data/ folder without the font does not count while a later place has the font, so the working
// directory loses despite coming first.
TEST_F(FoldersTest, AnUnrelatedDataFolderInTheWorkingDirectoryIsPassedOver) {
    dir.write("work/data/notes.txt", "someone else's");
    giveData("share/zapra");
    ScopedChdir inside(dir.file("work"));
    EXPECT_EQ(folders.dataRoot(), dir.file("share/zapra"));
}

TEST_F(FoldersTest, OutputGoesToAWritableWorkingDirectoryOtherwiseToTheUserDataFolder) {
    {
        ScopedChdir inside(dir.file("work"));
        EXPECT_EQ(folders.outputPath("screenshots"), "screenshots") << "a folder of the player's own";
    }
    // Both the installed folder itself and a folder inside it are tried: being writable is not
    // enough for either to receive output.
    for (const char* installed : {"share/zapra", "share/zapra/data"}) {
        fs::create_directories(dir.file(installed));
        ScopedChdir inside(dir.file(installed));
        EXPECT_EQ(folders.outputPath("screenshots"), dir.file("home/.local/share/zapra/screenshots"))
            << "never into the installed data: " << installed;
    }
    // Set after `folders` was built, so this also shows that the variable is read at the call and
    // not kept from construction. At the end of the test it returns to being unset, as the fixture
    // left it.
    ScopedEnv xdg("XDG_DATA_HOME", dir.file("xdg"));
    ScopedChdir inside(dir.file("share/zapra"));
    EXPECT_EQ(folders.outputPath("replays"), dir.file("xdg/zapra/replays")) << "XDG_DATA_HOME is honoured";
    EXPECT_FALSE(fs::exists(dir.file("xdg"))) << "nothing is created until something is written";
}

// The XDG specification requires absolute paths, so a relative value is treated as if unset and
// the folder under HOME is used.
TEST_F(FoldersTest, ARelativeXdgFolderIsIgnored) {
    ScopedEnv xdg("XDG_DATA_HOME", std::string("relative/path"));
    EXPECT_EQ(Folders::userDataFolder(), dir.file("home/.local/share/zapra"));
}

TEST_F(FoldersTest, ConfigIniOfTheWorkingDirectoryComesFirst) {
    dir.write("work/config.ini", "scrw = 640\n");
    ScopedChdir inside(dir.file("work"));
    EXPECT_EQ(folders.configFile(), "config.ini");
    EXPECT_FALSE(fs::exists(dir.file("home/.config"))) << "nothing is made in the home folder";
}

TEST_F(FoldersTest, OnFirstUseTheUsersConfigIniIsACopyOfTheInstalledDefaults) {
    giveData("share/zapra");
    dir.write("share/zapra/config.ini", "# defaults\nscrw = 800\n");
    ScopedChdir inside(dir.file("work"));
    const std::string path = dir.file("home/.config/zapra/config.ini");
    // This call makes the copy as a side effect, so it has to come before the file's contents are
    // read.
    ASSERT_EQ(folders.configFile(), path);
    EXPECT_EQ(fileContents(path), "# defaults\nscrw = 800\n")
        << "created with the defaults and their comments";

    dir.write("home/.config/zapra/config.ini", "scrw = 1024\n");
    EXPECT_EQ(folders.configFile(), path);
    EXPECT_EQ(fileContents(path), "scrw = 1024\n") << "the player's own settings are never overwritten";

    ScopedEnv xdg("XDG_CONFIG_HOME", dir.file("xdg-config"));
    EXPECT_EQ(folders.configFile(), dir.file("xdg-config/zapra/config.ini")) << "XDG_CONFIG_HOME is honoured";
}

// The path is still returned although neither the file nor its folder exists, so callers must cope
// with a missing file.
TEST_F(FoldersTest, WithoutDefaultsToCopyNoConfigIniIsMade) {
    giveData("share/zapra");
    ScopedChdir inside(dir.file("work"));
    EXPECT_EQ(folders.configFile(), dir.file("home/.config/zapra/config.ini"));
    EXPECT_FALSE(fs::exists(dir.file("home/.config/zapra"))) << "reading it gives the defaults";
}

} // namespace
