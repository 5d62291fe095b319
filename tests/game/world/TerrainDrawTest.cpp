// The terrain drawn into the real GL window with the game's 0..20 world projection, then read
// back: colours, the detail texture, decorations and the stencil mark of the ground.
#include "game/world/Terrain.h"

#include "engine/resources/PropertyFile.h"

#include "support/GlWindow.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// The world spans 20 units on both axes but the window is wider than it is high, so the two scales
// differ: a probe moved 0.1 units goes 4 pixels across but only 3 up.
const float pixelsPerUnitX = GlWindow::width / 20.0f;  // 40
const float pixelsPerUnitY = GlWindow::height / 20.0f; // 30

// glLoadIdentity resets whichever matrix is current, so this relies on
// GlWindow::useWorldProjection leaving the modelview matrix selected; with the projection matrix
// selected it would erase the 0..20 mapping.
void useWorldProjection() {
    GlWindow::ensureOpen();
    GlWindow::useWorldProjection();
    glLoadIdentity();
}

Pixel pixelAt(float x, float y) {
    return GlWindow::readPixel(int(x * pixelsPerUnitX), int(y * pixelsPerUnitY));
}
// Truncates exactly as pixelAt does, so a colour and a stencil value asked for at the same point
// come from the same pixel.
int stencilAt(float x, float y) {
    return GlWindow::readStencil(int(x * pixelsPerUnitX), int(y * pixelsPerUnitY));
}

// Colours as 0..1 floats, compared with the bytes read back within a rounding tolerance.
void expectColour(const Pixel& p, float r, float g, float b, const std::string& what) {
    // In byte steps out of 255. It absorbs the rounding of colours that have no exact byte, such
    // as 0.5, which is 127.5, and small interpolation differences.
    const float tolerance = 3;
    EXPECT_NEAR(p.r, r * 255, tolerance) << what << ": red";
    EXPECT_NEAR(p.g, g * 255, tolerance) << what << ": green";
    EXPECT_NEAR(p.b, b * 255, tolerance) << what << ": blue";
}

// The world y of the centre of the pixel row that pixelAt reads for y.
float rowCentre(float y) {
    // GL computes a colour at the pixel's centre, not at the y that was asked for. For y = 2.5 the
    // row is 75 and its centre is 75.5 / 30 = 2.517, which is the height the expected colour must
    // use.
    return (std::floor(y * pixelsPerUnitY) + 0.5f) / pixelsPerUnitY;
}

// The members depend on their order: the directory must exist before the test moves into it, and
// maps name their images by relative paths such as data/red.png, which resolve there. The terrain
// is constructed before SetUp runs, so its constructor cannot count on the GL window being open
// yet.
class TerrainDrawing : public ::testing::Test {
protected:
    void SetUp() override { useWorldProjection(); }

    TempDir dir;
    ScopedChdir inside{dir.path()};
    Terrain terrain;
};

// A slope (height x / 2) under a sky from blue at the bottom to red at the top; the ground is
// untextured, green 0.2 at height 0 and 0.1 more red and green per unit.
const char* const slopeMap = "sky_up.r = 1\nsky_up.g = 0\nsky_up.b = 0\n"
                             "sky_do.r = 0\nsky_do.g = 0\nsky_do.b = 1\n"
                             "terrbase_col.r = 0\nterrbase_col.g = 0.2\nterrbase_col.b = 0\n"
                             "terrmod_col.r = 0.1\nterrmod_col.g = 0.1\nterrmod_col.b = 0\n"
                             "h.0 = 0\nh.1 = 0.5\nh.2 = 1\nh.3 = 1.5\nh.4 = 2\nh.5 = 2.5\nh.6 = 3\n"
                             "h.7 = 3.5\nh.8 = 4\nh.9 = 4.5\nh.10 = 5\nh.11 = 5.5\nh.12 = 6\nh.13 = 6.5\n"
                             "h.14 = 7\nh.15 = 7.5\nh.16 = 8\nh.17 = 8.5\nh.18 = 9\nh.19 = 9.5\nh.20 = 10\n";

// At x = 10 the surface is at 5, so the first three heights probe the sky and the last three the
// ground. The ground's colour follows the height of the pixel itself, not that of the surface
// above it.
TEST_F(TerrainDrawing, SkyIsAVerticalGradientAndGroundColourGrowsWithHeight) {
    terrain.loadMap(dir.write("data/slope.map", slopeMap).c_str());
    terrain.draw();
    for (float y : {19.99f, 15.0f, 12.0f}) {
        // The share of the top colour grows linearly over the whole window, whatever the ground
        // hides: for y = 15 the row's centre is 15.017, so t is 0.751, giving red 191 and blue 64.
        const float t = rowCentre(y) / 20;
        expectColour(pixelAt(10, y), t, 0, 1 - t, "sky at y = " + std::to_string(y));
    }
    for (float y : {0.2f, 2.5f, 4.8f}) {
        const float h = rowCentre(y);
        expectColour(pixelAt(10, y), 0.1f * h, 0.2f + 0.1f * h, 0, "ground at y = " + std::to_string(y));
    }
}

// Probes 0.1 units, or 3 pixel rows, to either side of the surface, close enough to catch a
// misplaced edge yet clear of rounding on the edge itself.
TEST_F(TerrainDrawing, TheStencilHoldsOneExactlyUnderTheGroundLine) {
    terrain.loadMap(dir.write("data/slope.map", slopeMap).c_str());
    terrain.draw();
    // 7.25 lies between two height samples, 3.5 at 7 and 4 at 8, so it also checks that the drawn
    // edge runs straight between them, through 3.625.
    for (float x : {0.5f, 2.0f, 7.25f, 10.0f, 19.5f}) {
        const float surface = x / 2;
        EXPECT_EQ(stencilAt(x, surface - 0.1f), 1) << "just under the ground line at x = " << x;
        EXPECT_EQ(stencilAt(x, 0), 1) << "at the bottom at x = " << x;
        EXPECT_EQ(stencilAt(x, surface + 0.1f), 0) << "just above the ground line at x = " << x;
        EXPECT_EQ(stencilAt(x, 19.99f), 0) << "at the top at x = " << x;
    }
    // The window and its GL state are shared by the tests, so a stencil test left on could cut
    // away what is drawn later.
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << "the stencil test is left off";
}

TEST_F(TerrainDrawing, TheDetailTextureRepeatsByTheDetailScale) {
    // Two texels, white and grey: at 0.25 repeats per unit their centres lie at x = 1, 3, 5, 7.
    dir.write("data/stripes.png", pngFile(2, 1, {255, 255, 255, 255, 128, 128, 128, 255}, false));
    // The texture coordinate is x times 0.25: x = 1 gives 0.25, the centre of the white texel, x =
    // 3 gives 0.75, the centre of the grey one, and x = 5 gives 1.25, which wraps round to white.
    // At the centres, filtering mixes in almost nothing of the neighbour. addy lifts the ground to
    // 10, so the probes at y = 1 are deep inside it.
    terrain.loadMap(dir.write("data/detail.map",
                              "texture = data/stripes.png\ndetail_scale = 0.25\naddy = 10\n"
                              "terrbase_col.r = 1\nterrbase_col.g = 0.5\nterrbase_col.b = 1\n")
                        .c_str());
    terrain.draw();
    for (float x : {1.0f, 5.0f})
        expectColour(pixelAt(x, 1), 1, 0.5f, 1, "the white texel at x = " + std::to_string(x));
    // The texel multiplies the ground's colour: grey is 128 / 255, about 0.5, which halves 1, 0.5,
    // 1.
    for (float x : {3.0f, 7.0f})
        expectColour(pixelAt(x, 1), 0.5f, 0.25f, 0.5f, "the grey texel at x = " + std::to_string(x));
}

TEST_F(TerrainDrawing, DecorationsAreDrawnOverSkyAndGroundWithoutChangingTheStencilMark) {
    dir.write("data/red.png", pngFile(1, 1, {255, 0, 0, 255}, true));
    // After the image and a first number come x, y, width, height, the angle in degrees and the
    // two blend factors. The turn is counterclockwise about the lower left corner: the centre's
    // offset (1.5, 2) becomes (-0.35, 2.47), which puts it at (0.65, 4.47).
    dir.write("data/deco.txt",
              "data/red.png 0 1 2 3 4 45 GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA\n" // turned about (1, 2)
              "data/red.png 0 10 0 2 5 0 GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA\n" // across the ground line
              "data/red.png 0 15 10 2 2 0 ADD ADD\n");                          // unknown names: GL_ONE
    // The ground is flat at 1, so the second quad, over x 10 to 12 and y 0 to 5, covers ground at
    // y = 0.5 and sky at y = 3. Sky is plain blue and ground plain green, which tells each layer
    // apart by colour.
    terrain.loadMap(dir.write("data/deco.map", "decorations = data/deco.txt\naddy = 1\n"
                                               "sky_up.b = 1\nsky_do.b = 1\nterrbase_col.g = 1\n")
                        .c_str());
    terrain.draw();
    // The 3 x 4 quad turned 45 degrees: its centre lies at (0.65, 4.47); (3.9, 2.1) lies inside
    // the unturned quad only.
    expectColour(pixelAt(0.65f, 4.47f), 1, 0, 0, "the centre of the turned decoration");
    expectColour(pixelAt(3.9f, 2.1f), 0, 0, 1, "sky beside the turned decoration");
    EXPECT_EQ(stencilAt(0.65f, 4.47f), 0) << "a decoration in the sky leaves stencil 0";
    expectColour(pixelAt(11, 0.5f), 1, 0, 0, "the decoration over the ground");
    EXPECT_EQ(stencilAt(11, 0.5f), 1) << "the ground under a decoration keeps stencil 1";
    expectColour(pixelAt(11, 3), 1, 0, 0, "the decoration over the sky");
    EXPECT_EQ(stencilAt(11, 3), 0) << "the sky under a decoration keeps stencil 0";
    // With both factors GL_ONE, red is added to the blue sky and gives magenta. Ordinary alpha
    // blending would have shown pure red here.
    expectColour(pixelAt(16, 11), 1, 0, 1, "unknown blend names add the decoration to the sky");
    expectColour(pixelAt(9, 0.5f), 0, 1, 0, "ground beside the decorations");
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blending is left off";
}

// Flat ground at 5, green 0.4 at height 0 and 0.1 more per unit, with a red quad standing on it
// (sunk 0.2) over x 13.5 .. 14.5. Craters at x = 6 and under the quad at x = 14.
TEST_F(TerrainDrawing, ACraterIsDarkOnlyAlongItsCutEdgeAndADecorationInItSinksWithTheGround) {
    dir.write("data/red.png", pngFile(1, 1, {255, 0, 0, 255}, true));
    dir.write("data/deco.txt", "data/red.png 0 13.5 4.8 1 1 0 GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA\n");
    terrain.loadMap(dir.write("data/flat.map", "decorations = data/deco.txt\naddy = 5\nsky_do.b = 1\n"
                                               "sky_up.b = 1\nterrbase_col.g = 0.4\nterrmod_col.g = 0.1\n")
                        .c_str());
    // Works on a copy of the ground, which setGround hands back when it is finished. refine has to
    // come before dig, because a line that was not made fine ignores digging.
    Ground ground = terrain.ground();
    ground.refine();
    ground.dig(6, 5, 1.5f); // its bottom at 3.5, cut 1.5 deep
    // This crater's bottom is at 4. A decoration that goes down by the same 1 unit moves from y
    // 4.8 .. 5.8 to 3.8 .. 4.8, so 4.5 turns red and 5.5 becomes sky.
    ground.dig(14, 5, 1);
    terrain.setGround(ground);
    terrain.draw();
    const auto groundGreen = [](float y) { return 0.4f + 0.1f * rowCentre(y); };
    const float bottom = 3.5f;
    // At y = 3.45 the plain ground's green would be 0.745, or 190 as a byte; the test wants less
    // than three quarters of it, about 142.
    EXPECT_LT(pixelAt(6, bottom - 0.05f).g, 0.75f * 255 * groundGreen(bottom - 0.05f))
        << "just under the crater's bottom the ground is darker";
    expectColour(pixelAt(6, bottom - 0.5f), 0, groundGreen(bottom - 0.5f), 0,
                 "half a unit under the crater's bottom the ground is as it always was");
    expectColour(pixelAt(6, 1), 0, groundGreen(1), 0, "deep under the crater");
    expectColour(pixelAt(2, 4.95f), 0, groundGreen(4.95f), 0, "just under ground that was not dug");
    expectColour(pixelAt(6, 4.5f), 0, 0, 1, "sky where the ground was dug away");
    EXPECT_EQ(stencilAt(6, 4.5f), 0) << "the stencil mark follows the crater";
    EXPECT_EQ(stencilAt(6, bottom - 0.1f), 1);

    expectColour(pixelAt(14, 4.5f), 1, 0, 0, "the decoration has sunk into its crater");
    expectColour(pixelAt(14, 5.5f), 0, 0, 1, "and no longer stands where it was");
}

// A new Terrain has height 0 everywhere, so the ground has no thickness and even the lowest pixel
// row shows the bottom sky colour.
TEST_F(TerrainDrawing, BeforeAnyMapTheDefaultSkyShowsAndNoGroundIsMarked) {
    terrain.draw();
    expectColour(pixelAt(10, 19.99f), 0.2f, 0.4f, 0.6f, "the default top sky colour");
    expectColour(pixelAt(10, 0), 0.4f, 0.8f, 1.0f, "the default bottom sky colour");
    EXPECT_EQ(stencilAt(10, 0), 0) << "a field of height 0 marks nothing";
}

// The map files shipped in data/, sorted by name.
std::vector<std::string> shippedMaps() {
    // Looks in the source tree by absolute path but returns relative ones, so loading them needs
    // the working directory to be the one that holds data/. If the folder cannot be opened the
    // list is empty, which the caller must treat as a failure.
    std::vector<std::string> maps;
    const std::string folder = std::string(ZAPRA_SOURCE_DIR) + "/data";
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".map") == 0)
                maps.push_back("data/" + name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting makes the maps run in the same sequence everywhere.
    std::sort(maps.begin(), maps.end());
    return maps;
}

// The whole window as a PNG, top row first, for looking at by eye.
void saveScreenshot(const std::string& path) {
    // glReadPixels delivers the bottom row first, so row y of the picture is copied from row h - 1
    // - y. At four bytes a pixel the rows always fit GL's default pack alignment and carry no
    // padding.
    const int w = GlWindow::width, h = GlWindow::height;
    std::vector<uint8_t> bottomUp(size_t(w) * h * 4), topDown(bottomUp.size());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int y = 0; y < h; ++y)
        std::copy_n(&bottomUp[size_t(h - 1 - y) * w * 4], w * 4, &topDown[size_t(y) * w * 4]);
    std::ofstream(path, std::ios::binary) << pngFile(w, h, topDown, false);
}

// Does without the TerrainDrawing fixture, which moves into a temporary directory where the data/
// paths would not lead to the shipped maps.
TEST(TerrainShippedMaps, EveryMapLoadsWithItsTexturesAndDraws) {
    const std::vector<std::string> maps = shippedMaps();
    ASSERT_FALSE(maps.empty()) << "data/ holds map files";
    for (const std::string& path : maps) {
        SCOPED_TRACE(path);
        useWorldProjection();
        PropertyFile file(path.c_str());
        EXPECT_EQ(file.takeStatus(), PropertyOk) << "the map file reads without a malformed line";
        Terrain terrain;
        // Whatever loadMap prints to stderr counts as a failed load. googletest allows one stderr
        // capture at a time, so it must be fetched before the next map starts another.
        CaptureStderr();
        terrain.loadMap(path.c_str());
        EXPECT_EQ(GetCapturedStderr(), "") << "the ground and decoration textures load";
        EXPECT_STRNE(terrain.name(), "") << "the map has a name";
        terrain.draw();
        for (int x = 1; x < 20; ++x) {
            const float surface = terrain.heightAt(float(x));
            // Keeps both probes inside the window: a surface at 0.1 or lower leaves no room below
            // it, and one at 19.9 or higher none above it.
            if (surface > 0.1f) {
                EXPECT_EQ(stencilAt(float(x), surface - 0.1f), 1) << "ground marked at x = " << x;
            }
            if (surface < 19.9f) {
                EXPECT_EQ(stencilAt(float(x), surface + 0.1f), 0) << "sky unmarked at x = " << x;
            }
        }
        for (int i = 0; i < terrain.decorationCount(); ++i) {
            const Decoration& decoration = terrain.decoration(i);
            const std::string image = decoration.texture->path();
            // The image's path decides what is expected, and case matters: a new sky image without
            // one of these words in its path would be expected to stand on the ground.
            const bool inTheSky =
                image.find("CLOUD") != std::string::npos || image.find("SUN") != std::string::npos ||
                image.find("MOON") != std::string::npos || image.find("STARS") != std::string::npos;
            EXPECT_EQ(decoration.standsOn(terrain.ground()), !inTheSky)
                << image << " at x " << decoration.x << " stands on the ground, or is in the sky";
        }
        // Cuts off the 5 characters of "data/" and the 4 of ".map": "data/hills.map" has 14, so 5
        // characters from position 5 give "hills".
        const std::string name = path.substr(5, path.size() - 9);
        saveScreenshot(std::string(ZAPRA_BINARY_DIR) + "/terrain-" + name + ".png");
    }
}

} // namespace
