// Data paths found under the root folder, as written or ignoring letter case, and the folder
// listing the map scan uses.
#include "engine/resources/FileLookup.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// Restores the working-directory root however a test ends.
class FileLookupTest : public ::testing::Test {
protected:
    // Runs before each test, so every one gets its own tree. Maps and Hills.map carry capitals
    // while data and logo.png do not, so a lookup can miss the stored case in either direction.
    void SetUp() override {
        dir.write("game/data/logo.png", "png");
        dir.write("game/data/Maps/Hills.map", "map");
    }
    // The root is static state shared by all tests in the process, so one left set would redirect
    // the lookups of the next. gtest calls this even after a failed ASSERT.
    void TearDown() override { FileLookup::setRoot("."); }
    std::string game() const { return dir.file("game"); }

    TempDir dir;
};

struct LookupCase {
    const char* name;
    bool rootIsWorkingDirectory; // otherwise the root is the game folder, given by its full path
    const char* path;
    const char* expected; // relative to the game folder; "" when nothing matches
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

const LookupCase lookupCases[] = {
    {"as written under the working directory", true, "data/logo.png", "data/logo.png"},
    {"other letter case under the working directory", true, "DATA/LOGO.PNG", "data/logo.png"},
    {"as written under a named root", false, "data/logo.png", "data/logo.png"},
    {"every component ignoring case under a named root", false, "data/maps/HILLS.MAP", "data/Maps/Hills.map"},
    {"a missing file", false, "data/nothing.png", ""},
    {"a missing folder on the way", false, "data/none/logo.png", ""},
    {"a folder", false, "DATA/maps", "data/Maps"},
};

class FileLookupCases : public FileLookupTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FileLookupCases, FindsThePathUnderTheRoot) {
    const LookupCase& c = GetParam();
    // With a named root the test stands in the parent folder, which holds game/ but no data/, so a
    // hit can only come through the root.
    ScopedChdir inside(c.rootIsWorkingDirectory ? game() : dir.path());
    if (!c.rootIsWorkingDirectory) FileLookup::setRoot(game());
    const std::string prefix = c.rootIsWorkingDirectory ? "" : game() + "/";
    const std::string expected = *c.expected ? prefix + c.expected : "";
    // A hit carries the spelling on disk: under a named root, data/maps/HILLS.MAP gives the game
    // folder + /data/Maps/Hills.map. A miss gives an empty string here, while pathToOpen keeps the
    // path as written behind the root.
    EXPECT_EQ(FileLookup::findUnder(FileLookup::root(), c.path), expected) << c.name;
    EXPECT_EQ(FileLookup::pathToOpen(c.path), *c.expected ? expected : prefix + c.path)
        << "a path that matches nothing is the root's, so opening it names it: " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FileLookupCases, ::testing::ValuesIn(lookupCases), CaseName());

TEST_F(FileLookupTest, AnAbsolutePathIsFoundAsItStandsWhateverTheRoot) {
    // This folder is never created, so a lookup that put the root in front of the path would match
    // nothing.
    FileLookup::setRoot(dir.file("elsewhere"));
    EXPECT_EQ(FileLookup::pathToOpen((game() + "/data/logo.png").c_str()), game() + "/data/logo.png");
    EXPECT_EQ(FileLookup::pathToOpen((game() + "/DATA/MAPS/hills.map").c_str()),
              game() + "/data/Maps/Hills.map")
        << "matched ignoring case below the root of the file system";
}

TEST_F(FileLookupTest, ListsTheFolderUnderTheRootWhateverTheWorkingDirectory) {
    FileLookup::setRoot(game());
    ScopedChdir elsewhere(dir.path());
    std::vector<std::string> names = FileLookup::listFolder("data/");
    // The listing promises no order. Sorting by byte value puts "Maps" before "logo.png", since
    // capitals come before small letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Maps", "logo.png"})) << "entries without . and ..";
    EXPECT_EQ(FileLookup::listFolder("DATA/MAPS"), std::vector<std::string>{"Hills.map"})
        << "the folder is found ignoring case";
    EXPECT_TRUE(FileLookup::listFolder("data/missing/").empty()) << "a missing folder lists nothing";
}

TEST_F(FileLookupTest, AnEmptyRootIsTheWorkingDirectory) {
    // The root is set before the move into the game folder, so "." has to mean the working
    // directory at the time of the lookup.
    FileLookup::setRoot("");
    EXPECT_EQ(FileLookup::root(), ".");
    ScopedChdir inside(game());
    EXPECT_EQ(FileLookup::pathToOpen("data/logo.png"), "data/logo.png");
}

} // namespace
