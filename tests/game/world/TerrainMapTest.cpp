// The terrain's map list, map files, decoration files and height field, read from real files in
// a temporary folder that the test runs in (so "data/" is that folder's data/).
#include "game/world/Terrain.h"

#include "support/CaseName.h"
#include "support/GlWindow.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// A map whose heights are sample i = i / 4 + 0.5, so every sample is told apart.
std::string everyKeyMap() {
    std::string text = "# every key\n"
                       "name = Ovalik\n"
                       "description = Yesil_tepeler\n"
                       "texture = data/detail.png\n"
                       "decorations = data/ovalik.txt\n"
                       "sky_up.r = 0.1\nsky_up.g = 0.2\nsky_up.b = 0.3\n"
                       "sky_do.r = 0.4\nsky_do.g = 0.5\nsky_do.b = 0.6\n"
                       "terrbase_col.r = 0.1\nterrbase_col.g = 0.5\nterrbase_col.b = 0.1\n"
                       "terrmod_col.r = 0.05\nterrmod_col.g = 0\nterrmod_col.b = 0\n"
                       "detail_scale = 0.25\n"
                       "addy = 0.5\n";
    // Quarters are exact in the six decimals that to_string writes, so no precision is lost on the
    // way through the file. addy stands before these lines, so the sums must come out right
    // although the offset is read first.
    for (int i = 0; i <= 20; ++i)
        text += "h." + std::to_string(i) + " = " + std::to_string(i * 0.25) + "\n";
    // The samples are 0 to 20, so h.21 is one past the end. Its value, 99, is far from the others
    // and would stand out if it reached the field.
    return text + "h.21 = 99\n";
}

// The nine tokens are the texture path, tag, x, y, the two scales, the angle and the source and
// destination blend names. The line end belongs to the string, so copies can be joined into a
// longer file.
const char* const decorationLine = "data/leaf.png 7 1 2 3 4 45 GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA\n";

// Gives a map without height keys, so its field is flat at the given height and either the name or
// the height tells which map is loaded.
std::string namedMap(const std::string& name, float height) {
    return "name = " + name + "\naddy = " + std::to_string(height) + "\n";
}

// Every test runs inside its own folder with a GL context (map loads upload textures).
class TerrainFiles : public ::testing::Test {
protected:
    void SetUp() override { GlWindow::ensureOpen(); }

    // Checks the 21 whole positions, which are the samples themselves. why goes into the failure
    // message, so a loop over several files can say which one failed.
    void expectFlatAt(const Terrain& terrain, float height, const char* why) {
        for (int i = 0; i <= 20; ++i)
            EXPECT_FLOAT_EQ(terrain.heightAt(float(i)), height) << why << " (x = " << i << ")";
    }

    TempDir dir;
    // Relative paths such as data/good.map resolve inside this folder. It is built from
    // dir.path(), so dir has to be declared before it.
    ScopedChdir inside{dir.path()};
    Terrain terrain;
};

TEST_F(TerrainFiles, AMapFileSetsEveryKey) {
    // The textures and the decorations file are written before the map is loaded, because loadMap
    // follows the paths it finds in the map.
    dir.write("data/detail.png", pngFile(1, 1, {255, 255, 255, 255}, false));
    dir.write("data/leaf.png", pngFile(1, 1, {0, 255, 0, 255}, true));
    dir.write("data/ovalik.txt", decorationLine);
    dir.write("data/ovalik.map", everyKeyMap());
    terrain.loadMap("data/ovalik.map");
    EXPECT_STREQ(terrain.name(), "Ovalik");
    EXPECT_STREQ(terrain.description(), "Yesil_tepeler");
    for (int i = 0; i <= 20; ++i)
        EXPECT_FLOAT_EQ(terrain.heightAt(float(i)), i * 0.25f + 0.5f)
            << "sample " << i << " is h." << i << " + addy";
    // Sample 20 is 20 * 0.25 + 0.5 = 5.5. If h.21 were taken as the last sample, this would be
    // 99.5.
    EXPECT_FLOAT_EQ(terrain.heightAt(20), 5.5f) << "h.21 is not a sample";
    ASSERT_EQ(terrain.decorationCount(), 1) << "the decorations file was read";
    EXPECT_EQ(terrain.decoration(0).tag, 7);
}

TEST_F(TerrainFiles, MissingKeysReadAsEmptyAndZero) {
    // The one key keeps the file valid and gives the field a height other than 0, so a flat result
    // of 2 shows that the map was really loaded.
    dir.write("data/bare.map", "addy = 2\n");
    terrain.loadMap("data/bare.map");
    EXPECT_STREQ(terrain.name(), "") << "no name key gives an empty name";
    EXPECT_STREQ(terrain.description(), "") << "no description key gives an empty description";
    EXPECT_EQ(terrain.decorationCount(), 0) << "no decorations key gives no decorations";
    expectFlatAt(terrain, 2, "without height keys the field is flat at addy");
}

TEST_F(TerrainFiles, AMissingDecorationsFileStillLoadsTheMap) {
    // A decorations file that cannot be read is not a reason to refuse the map. Name and heights
    // still have to arrive, unlike with a malformed line in the map file itself.
    dir.write("data/m.map", "name = M\ndecorations = data/gone.txt\naddy = 1\n");
    terrain.loadMap("data/m.map");
    EXPECT_STREQ(terrain.name(), "M") << "the map itself loads";
    EXPECT_EQ(terrain.decorationCount(), 0) << "an unreadable decorations file adds nothing";
    expectFlatAt(terrain, 1, "the heights are read after the decorations");
}

TEST_F(TerrainFiles, AnUnreadableOrMalformedMapKeepsThePreviousOne) {
    dir.write("data/leaf.png", pngFile(1, 1, {0, 255, 0, 255}, true));
    dir.write("data/good.txt", decorationLine);
    dir.write("data/good.map", "name = Good\ndecorations = data/good.txt\naddy = 3\n");
    // The line h.3 has no equals sign. It comes after a valid name and addy, so loadMap has to
    // know that the whole file is well formed before it changes anything; applying keys as they
    // are read would leave the name Bad or the height 7 behind.
    dir.write("data/bad.map", "name = Bad\naddy = 7\nh.3\nh.4 = 1\n");
    terrain.loadMap("data/good.map");
    // The good map is loaded once, before the loop, so the second round also shows that the first
    // failure left nothing damaged.
    for (const char* path : {"data/bad.map", "data/absent.map"}) {
        terrain.loadMap(path);
        EXPECT_STREQ(terrain.name(), "Good") << path << " leaves the name";
        EXPECT_EQ(terrain.decorationCount(), 1) << path << " leaves the decorations";
        expectFlatAt(terrain, 3, "the heights stay");
    }
}

TEST_F(TerrainFiles, LoadingAMapReplacesTheDecorations) {
    dir.write("data/leaf.png", pngFile(1, 1, {0, 255, 0, 255}, true));
    // Two decorations first and one afterwards: appending would give 3 and keeping the old list
    // would give 2, so a count of 1 proves the replacement. loadDecorations called directly does
    // append.
    dir.write("data/two.txt", std::string(decorationLine) + decorationLine);
    dir.write("data/one.txt", decorationLine);
    dir.write("data/two.map", "decorations = data/two.txt\n");
    dir.write("data/one.map", "decorations = data/one.txt\n");
    terrain.loadMap("data/two.map");
    terrain.loadMap("data/one.map");
    EXPECT_EQ(terrain.decorationCount(), 1) << "the second map's decorations replace the first's";
}

TEST_F(TerrainFiles, WithoutMapFilesThereIsNoMapAndAMessage) {
    // Neither file counts as a map: one has another extension, and the other has .map in the
    // middle of its name but not at the end.
    dir.write("data/notes.txt", "name = not a map\n");
    dir.write("data/old.map.bak", "name = not a map either\n");
    CaptureStdout();
    terrain.scanMaps();
    EXPECT_EQ(GetCapturedStdout(), "No *.map files in data/ directory!\n");
    // Without maps the path is the text "none", not a null pointer, so a caller can print it
    // without a check.
    EXPECT_STREQ(terrain.currentMapPath(), "none");
    terrain.nextMap();
    EXPECT_STREQ(terrain.currentMapPath(), "none") << "nextMap does nothing without maps";
    expectFlatAt(terrain, 0, "the field is flat at 0");
}

TEST_F(TerrainFiles, WithoutADataFolderThereIsNoMapAndAMessage) {
    CaptureStdout();
    // Nothing is written to the temporary folder here, so there is no data/ to open. The result
    // has to be the same as for a folder without maps.
    terrain.scanMaps();
    EXPECT_EQ(GetCapturedStdout(), "No *.map files in data/ directory!\n");
    EXPECT_STREQ(terrain.currentMapPath(), "none");
}

TEST_F(TerrainFiles, MapsCycleInFileNameOrderStartingWithTheSecond) {
    // Created out of order: the list is sorted by name, whatever the folder returns.
    dir.write("data/c.map", namedMap("C", 3));
    dir.write("data/a.map", namedMap("A", 1));
    dir.write("data/b.map", namedMap("B", 2));
    dir.write("data/readme.txt", "not a map\n");
    terrain.scanMaps();
    // Sorted, the files have the indices 0, 1 and 2, and scanMaps loads index 1.
    EXPECT_STREQ(terrain.currentMapPath(), "data/b.map") << "the start-up map is the second file";
    EXPECT_STREQ(terrain.name(), "B") << "and it is loaded";
    const struct {
        const char* path;
        const char* name;
    } cycle[] = {{"data/c.map", "C"}, {"data/a.map", "A"}, {"data/b.map", "B"}, {"data/c.map", "C"}};
    for (const auto& expected : cycle) {
        terrain.nextMap();
        EXPECT_STREQ(terrain.currentMapPath(), expected.path) << "the next map in the cycle";
        EXPECT_STREQ(terrain.name(), expected.name) << "is loaded";
    }
}

TEST_F(TerrainFiles, ASingleMapIsReloadedByEveryNextMap) {
    dir.write("data/ONLY.MAP", namedMap("Only", 1));
    // The start-up map is normally the second file. With a single one the choice has to wrap round
    // to index 0, or the path would be read past the end of the list.
    terrain.scanMaps();
    EXPECT_STREQ(terrain.currentMapPath(), "data/ONLY.MAP") << "the extension matches in any letter case";
    // The edit changes only the field in memory. If nextMap skipped loading because the map is
    // already the current one, the 9 would survive.
    terrain.setHeight(5, 9);
    terrain.nextMap();
    EXPECT_STREQ(terrain.currentMapPath(), "data/ONLY.MAP");
    EXPECT_FLOAT_EQ(terrain.heightAt(5), 1) << "the file was read again, undoing the edit";
}

TEST_F(TerrainFiles, AFailedMapLoadStillMovesTheIndex) {
    dir.write("data/a.map", namedMap("A", 1));
    // The line without an equals sign makes the file malformed. Sorted, it is the second file and
    // so the one that scanMaps tries first.
    dir.write("data/b.map", "name = B\nbroken\n");
    terrain.scanMaps();
    EXPECT_STREQ(terrain.currentMapPath(), "data/b.map") << "the index names the file that failed";
    expectFlatAt(terrain, 0, "no map was loaded yet");
    terrain.nextMap();
    EXPECT_STREQ(terrain.name(), "A");
    terrain.nextMap();
    // The index moves on although the load fails. If it stayed on a.map, the next call would try
    // b.map again, and one broken file would keep the cycle from reaching the maps behind it. So
    // the path names b.map while name and heights are still those of a.map.
    EXPECT_STREQ(terrain.currentMapPath(), "data/b.map");
    EXPECT_STREQ(terrain.name(), "A") << "the previous map stays on screen";
    expectFlatAt(terrain, 1, "with its heights");
}

// Samples 3 = 1, 4 = 4, 19 = 5, 20 = 7, all others 0.
class TerrainHeights : public TerrainFiles {
protected:
    // The override hides the base version, so that one is called by hand. It comes first because
    // it opens the GL window that loading a map needs.
    void SetUp() override {
        TerrainFiles::SetUp();
        dir.write("data/h.map", "h.3 = 1\nh.4 = 4\nh.19 = 5\nh.20 = 7\n");
        terrain.loadMap("data/h.map");
    }
};

TEST_F(TerrainHeights, AreInterpolatedBetweenSamplesAndMinusOneOutside) {
    // Comparisons with NaN are false, so a test of the form x < 0 || x > 20 would let it through
    // to be used as an index.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Between samples the height is a weighted mean: at 3.25 it is 1 + 0.25 * (4 - 1) = 1.75. At
    // 20 there is no sample 21 to mix in, so the right end must not read its neighbour. The range
    // has to be checked before x becomes an integer, since -0.01 would be cut to 0 and 1e30 does
    // not fit in an int.
    const struct {
        float x, height;
        const char* what;
    } cases[] = {
        {0, 0, "the left end is sample 0"},
        {3, 1, "a whole x is its sample"},
        {3.5f, 2.5f, "half way is the mean of samples 3 and 4"},
        {3.25f, 1.75f, "a quarter of the way from sample 3 to 4"},
        {4, 4, "sample 4"},
        {19.5f, 6, "between the last two samples"},
        {20, 7, "the right end is sample 20"},
        {-0.01f, -1, "left of the field is outside"},
        {20.01f, -1, "right of the field is outside"},
        {-1e30f, -1, "far left is outside"},
        {1e30f, -1, "far right is outside"},
        {infinity, -1, "infinity is outside"},
        {-infinity, -1, "minus infinity is outside"},
        {nan, -1, "not a number is outside and reads no sample"},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(terrain.heightAt(c.x), c.height) << c.what << " (x = " << c.x << ")";
}

TEST_F(TerrainHeights, SetHeightChangesOneSampleAndRefusesOtherIndices) {
    terrain.setHeight(3, 7);
    EXPECT_FLOAT_EQ(terrain.heightAt(3), 7) << "sample 3 is overwritten";
    // Half way between the new 7 and the unchanged 4 of sample 4 is 5.5, so the edit shows in the
    // interpolation at once.
    EXPECT_FLOAT_EQ(terrain.heightAt(3.5f), 5.5f) << "and interpolated with its neighbour";
    terrain.setHeight(20, 2);
    EXPECT_FLOAT_EQ(terrain.heightAt(20), 2) << "the last sample can be edited";
    // One step outside the field on either side. The refused calls report nothing, so the loop
    // below compares all 21 samples to show that none of them took the 9.
    terrain.setHeight(-1, 9);
    terrain.setHeight(21, 9);
    // The heights from SetUp with the two accepted edits: 7 at sample 3 and 2 at sample 20.
    const float expected[21] = {0, 0, 0, 7, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 2};
    for (int i = 0; i <= 20; ++i)
        EXPECT_FLOAT_EQ(terrain.heightAt(float(i)), expected[i])
            << "indices -1 and 21 change no sample (" << i << ")";
}

// One decoration file and what it should give. count is the number of decorations in the whole
// file; the other expected values describe only the first of them.
struct DecorationCase {
    const char* name;
    const char* text;
    int count;
    // The first decoration:
    const char* texturePath; // upper-cased
    int tag;
    float x, y, scaleX, scaleY, angle;
    GLenum source, destination;
};
void PrintTo(const DecorationCase& c, std::ostream* out) {
    *out << c.name;
}

// The two blend positions accept different names: GL_DST_COLOR works as a source and
// GL_ONE_MINUS_SRC_COLOR as a destination, but not the other way round. A name not accepted in its
// place becomes GL_ONE, and that includes GL_ZERO and names in another letter case. Tokens missing
// from a short line read as 0, or as GL_ONE for the blend factors. Lines that start with # or /
// and empty lines are skipped.
const DecorationCase decorationCases[] = {
    {"nine tokens", "data/leaf.png 7 1 2 3 4 45 GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA\n", 1, "DATA/LEAF.PNG", 7,
     1, 2, 3, 4, 45, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {"names swapped", "data/leaf.png 0 1 2 3 4 45 GL_ONE_MINUS_SRC_ALPHA GL_SRC_ALPHA\n", 1, "DATA/LEAF.PNG",
     0, 1, 2, 3, 4, 45, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA},
    {"source-only names", "a.png 0 0 0 1 1 0 GL_DST_COLOR GL_ONE_MINUS_DST_COLOR\n", 1, "A.PNG", 0, 0, 0, 1,
     1, 0, GL_DST_COLOR, GL_ONE},
    {"destination-only names", "a.png 0 0 0 1 1 0 GL_SRC_COLOR GL_ONE_MINUS_SRC_COLOR\n", 1, "A.PNG", 0, 0, 0,
     1, 1, 0, GL_ONE, GL_ONE_MINUS_SRC_COLOR},
    {"alpha names in both places", "a.png 0 0 0 1 1 0 GL_DST_ALPHA GL_ONE_MINUS_DST_ALPHA\n", 1, "A.PNG", 0,
     0, 0, 1, 1, 0, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA},
    {"names in other letter case", "a.png 0 0 0 1 1 0 gl_src_alpha GL_One_Minus_Src_Alpha\n", 1, "A.PNG", 0,
     0, 0, 1, 1, 0, GL_ONE, GL_ONE},
    {"names GL_ONE and GL_ZERO", "a.png 0 0 0 1 1 0 GL_ONE GL_ZERO\n", 1, "A.PNG", 0, 0, 0, 1, 1, 0, GL_ONE,
     GL_ONE},
    {"short line", "a.png 5 1.5\n", 1, "A.PNG", 5, 1.5f, 0, 0, 0, 0, GL_ONE, GL_ONE},
    {"tabs and runs of blanks", "a.png\t3 \t 1.25\t2   3 4\t-30 GL_SRC_ALPHA\tGL_SRC_ALPHA\n", 1, "A.PNG", 3,
     1.25f, 2, 3, 4, -30, GL_SRC_ALPHA, GL_SRC_ALPHA},
    {"comments and empty lines",
     "# a comment\n/ another\n\n//third\na.png 1 0 0 1 1 0 GL_SRC_ALPHA GL_SRC_ALPHA\n\n", 1, "A.PNG", 1, 0,
     0, 1, 1, 0, GL_SRC_ALPHA, GL_SRC_ALPHA},
    {"no final line end", "a.png 1 0 0 1 1 0 GL_SRC_ALPHA GL_SRC_ALPHA", 1, "A.PNG", 1, 0, 0, 1, 1, 0,
     GL_SRC_ALPHA, GL_SRC_ALPHA},
    {"carriage returns", "# c\r\n\r\na.png 1 0 0 1 1 0 GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA\r\n", 1, "A.PNG",
     1, 0, 0, 1, 1, 0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {"two lines in file order", "a.png 1 0 0 1 1 0 X X\nb.png 2 0 0 1 1 0 X X\n", 2, "A.PNG", 1, 0, 0, 1, 1,
     0, GL_ONE, GL_ONE},
    {"a lone character at the end is too short", "a.png 1 0 0 1 1 0 GL_SRC_ALPHA GL_SRC_ALPHA\nz", 1, "A.PNG",
     1, 0, 0, 1, 1, 0, GL_SRC_ALPHA, GL_SRC_ALPHA},
};

// TerrainFiles already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class TerrainDecorationLines : public TerrainFiles, public ::testing::WithParamInterface<DecorationCase> {};

TEST_P(TerrainDecorationLines, BecomeDecorations) {
    const DecorationCase& c = GetParam();
    // Only leaf.png exists. The rows that name a.png or b.png point to no image file, and their
    // lines still have to become decorations.
    dir.write("data/leaf.png", pngFile(1, 1, {0, 255, 0, 255}, true));
    terrain.loadDecorations(dir.write("data/deco.txt", c.text).c_str());
    // An ASSERT, because the next line takes decoration 0, which does not exist if nothing was
    // read.
    ASSERT_EQ(terrain.decorationCount(), c.count) << "one decoration per line that is not skipped";
    const Decoration& d = terrain.decoration(0);
    EXPECT_STREQ(d.texture->path(), c.texturePath);
    EXPECT_EQ(d.tag, c.tag);
    EXPECT_FLOAT_EQ(d.x, c.x);
    EXPECT_FLOAT_EQ(d.y, c.y);
    EXPECT_FLOAT_EQ(d.scaleX, c.scaleX);
    EXPECT_FLOAT_EQ(d.scaleY, c.scaleY);
    EXPECT_FLOAT_EQ(d.angle, c.angle);
    EXPECT_EQ(d.sourceBlend, c.source) << "source blend factor";
    EXPECT_EQ(d.destinationBlend, c.destination) << "destination blend factor";
}

INSTANTIATE_TEST_SUITE_P(Table, TerrainDecorationLines, ::testing::ValuesIn(decorationCases), CaseName());

TEST_F(TerrainFiles, DecorationFilesAppendAndAMissingOneAddsNothing) {
    dir.write("data/leaf.png", pngFile(1, 1, {0, 255, 0, 255}, true));
    const std::string path = dir.write("data/deco.txt", decorationLine);
    terrain.loadDecorations(path.c_str());
    // The same file again: 1 + 1 + 0 for the missing file gives 2. A direct call neither clears
    // the list nor checks for repeats; replacing the old decorations is up to loadMap.
    terrain.loadDecorations(path.c_str());
    terrain.loadDecorations("data/no-such-file.txt");
    EXPECT_EQ(terrain.decorationCount(), 2) << "each readable file appends its decorations";
}

TEST_F(TerrainFiles, ADecorationsPathInAnotherLetterCaseIsFound) {
    dir.write("data/leaf.png", pngFile(1, 1, {0, 255, 0, 255}, true));
    dir.write("data/Deco.txt", decorationLine);
    // Both the folder and the file name differ in letter case from what is on disk, so each part
    // of the path has to be matched, not just the last.
    dir.write("data/m.map", "decorations = DATA/DECO.TXT\n");
    terrain.loadMap("data/m.map");
    EXPECT_EQ(terrain.decorationCount(), 1) << "the file is matched ignoring letter case";
}

// Heights that are not finite numbers would make the ground vanish and keep anything from
// landing: such a map is refused like a malformed one, with a message.
TEST_F(TerrainFiles, AMapWithHeightsThatAreNotFiniteKeepsThePreviousOne) {
    dir.write("data/good.map", "name = Good\naddy = 3\n");
    // 1e39 is a valid number in the file but lies above the largest float, about 3.4e38, so it
    // turns into infinity when stored as a height. addy = nan has no bad h. key of its own, but it
    // is added to every sample and so makes the heights themselves bad.
    const char* const bad[] = {"h.4 = nan\n", "h.20 = inf\n", "h.0 = -inf\n", "addy = nan\n", "h.7 = 1e39\n"};
    terrain.loadMap("data/good.map");
    for (const char* line : bad) {
        dir.write("data/bad.map", std::string("name = Bad\n") + line);
        CaptureStderr();
        terrain.loadMap("data/bad.map");
        const std::string err = GetCapturedStderr();
        // The text stops before the sample number, because the number differs from line to line.
        EXPECT_NE(err.find("data/bad.map is not loaded: its height h."), std::string::npos) << line << err;
        EXPECT_STREQ(terrain.name(), "Good") << line;
        expectFlatAt(terrain, 3, line);
    }
}

// Only regular files are read: a FIFO named like a map (which would block the game until
// someone wrote to it) and a decorations file that never ends are refused at once.
TEST_F(TerrainFiles, FilesThatAreNotRegularNeitherBlockNorHang) {
    dir.write("data/a.map", "name = A\naddy = 1\ndecorations = /dev/zero\n");
    // Opening a FIFO for reading waits until somebody opens it for writing, so the kind of file
    // has to be checked before the open or the test would hang here. If the FIFO cannot be
    // created, the ASSERT ends the test, as b.map would then be missing from the list.
    ASSERT_EQ(mkfifo(dir.file("data/b.map").c_str(), 0600), 0);
    CaptureStderr();
    terrain.scanMaps(); // loads b.map first: the FIFO
    // b.map is the last of the two files, so this step wraps round to a.map, whose decorations
    // path leads to /dev/zero. One capture spans both calls and therefore holds both messages.
    terrain.nextMap();
    const std::string err = GetCapturedStderr();
    EXPECT_STREQ(terrain.name(), "A") << "the regular map loads";
    EXPECT_EQ(terrain.decorationCount(), 0) << "/dev/zero gives no decorations";
    EXPECT_NE(err.find("data/b.map is not read: it is not a regular file"), std::string::npos) << err;
    EXPECT_NE(err.find("/dev/zero is not read: it is not a regular file"), std::string::npos) << err;
    terrain.nextMap();
    EXPECT_STREQ(terrain.currentMapPath(), "data/b.map");
    EXPECT_STREQ(terrain.name(), "A") << "the previous map stays";
}

TEST_F(TerrainFiles, DecorationsBeyondTheLimitAreDroppedWithAMessage) {
    dir.write("data/leaf.png", pngFile(1, 1, {0, 255, 0, 255}, true));
    std::string lines;
    // With a limit of 256 this writes 306 lines, so 50 of them have to be dropped.
    for (int i = 0; i < Terrain::maxDecorations + 50; ++i)
        lines += decorationLine;
    dir.write("data/many.txt", lines);
    dir.write("data/many.map", "decorations = data/many.txt\n");
    CaptureStdout();
    CaptureStderr();
    terrain.loadMap("data/many.map");
    const std::string err = GetCapturedStderr();
    // Ends the capture of standard output and throws the text away. GoogleTest allows one capture
    // per stream at a time, so one left open would break the next test that starts its own.
    GetCapturedStdout();
    EXPECT_EQ(terrain.decorationCount(), Terrain::maxDecorations);
    EXPECT_NE(err.find("data/many.txt: only the first 256 decorations are used"), std::string::npos) << err;
}

TEST_F(TerrainFiles, MapsBeyondTheLimitAreNotListed) {
    // The condition is <=, so this writes one file more than the limit: 1001 files, m0000 to
    // m1000.
    for (int i = 0; i <= Terrain::maxMaps; ++i) {
        char name[32];
        // The zero padding makes the order by name the same as the order by number, so it is
        // certain that m1000.map is the file left out.
        std::snprintf(name, sizeof name, "data/m%04d.map", i);
        dir.write(name, "addy = 1\n");
    }
    CaptureStderr();
    terrain.scanMaps();
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("data/ holds 1001 maps; only the first 1000 are used"), std::string::npos) << err;
    // Starting at index 1, a thousand steps through a list of 1000 end at index 1 again. If the
    // extra file were listed too, the cycle would be 1001 long and the last step would land on
    // m0000.map.
    for (int i = 0; i < Terrain::maxMaps; ++i)
        terrain.nextMap();
    EXPECT_STREQ(terrain.currentMapPath(), "data/m0001.map") << "the cycle wraps after the 1000th map";
}

} // namespace
