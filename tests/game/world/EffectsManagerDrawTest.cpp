// What the effects manager draws, read back from a real GL window over a grey "ground" whose
// lower half (y below 10) carries the stencil mark, as the terrain leaves it; and ground marks
// drawn as the scene draws them over a real terrain.
#include "game/world/EffectsManager.h"
#include "game/world/Terrain.h"

#include "support/GlWindow.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const int width = GlWindow::width, height = GlWindow::height;
const float groundGrey = 0.5f;

// World (0..20) to window pixels.
int pixelX(float x) {
    // The conversion truncates: with a window 800 pixels wide x = 10 gives column 400. A position
    // of 20 gives one column past the last, so callers stay below it, and the same holds for rows.
    return int(x * width / 20);
}
int pixelY(float y) {
    return int(y * height / 20);
}

std::vector<Pixel> readColours() {
    std::vector<Pixel> pixels(size_t(width * height));
    // Rows come from the bottom up, so pixel (px, py) is at py * width + px and y needs no
    // flipping. The RGBA bytes land straight in the Pixels, which must therefore be four bytes
    // each.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<uint8_t> readStencils() {
    std::vector<uint8_t> stencils(size_t(width * height));
    // By default GL pads rows to a multiple of four bytes; with one byte per pixel this tight
    // buffer needs a width that divides by four.
    glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencils.data());
    return stencils;
}

bool same(const Pixel& a, const Pixel& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The game's effects step: pass where the stencil holds 1, texturing on, white.
void passOnTheGround() {
    glStencilFunc(GL_EQUAL, 1, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_STENCIL_TEST);
    glColor3f(1, 1, 1);
}

class EffectsDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        GlWindow::ensureOpen();
        if (HasFatalFailure()) return; // no window, no GL
        GlWindow::useWorldProjection();
        drawGround();
        markGroundBelow(10);
        // Taken after the ground is drawn and before any effect, so each later comparison shows
        // what the effects alone changed.
        before = readColours();
        effects->load();
    }

    void drawEffects() {
        passOnTheGround();
        effects->draw();
        glDisable(GL_STENCIL_TEST);
    }

    // Pixels changed since the ground was drawn within one unit of (x, y).
    int changedAround(float x, float y) const {
        const std::vector<Pixel> after = readColours();
        int changed = 0;
        // A square two units wide and high is scanned, so (x, y) must lie at least one unit inside
        // the world or the index leaves the buffers.
        for (int py = pixelY(y - 1); py < pixelY(y + 1); ++py)
            for (int px = pixelX(x - 1); px < pixelX(x + 1); ++px)
                changed += !same(after[size_t(py * width + px)], before[size_t(py * width + px)]);
        return changed;
    }

    Pixel beforeAt(float x, float y) const { return before[size_t(pixelY(y) * width + pixelX(x))]; }
    static Pixel nowAt(float x, float y) { return GlWindow::readPixel(pixelX(x), pixelY(y)); }

    std::unique_ptr<EffectsManager> effects = std::make_unique<EffectsManager>();
    std::vector<Pixel> before;

private:
    static void drawGround() {
        glColor4f(groundGrey, groundGrey, groundGrey, 1);
        glRectf(0, 0, 20, 20);
    }

    // Stencil 1 below y, colours untouched.
    static void markGroundBelow(float y) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_STENCIL_TEST);
        // The stencil is written only while its test is on. GL_ALWAYS lets the whole rectangle
        // through and GL_REPLACE stores the reference 1, whatever the depth test says.
        glStencilFunc(GL_ALWAYS, 1, ~0u);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        glRectf(0, 0, 20, y);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
};

TEST_F(EffectsDrawing, GroundMarksChangePixelsOnlyWhereTheStencilHoldsOne) {
    effects->addScorch(10, 10, 0.3f);
    effects->addBlood(4, 10, 0.1f);
    drawEffects();

    // At 0.1 units under the border both points are near their mark's centre and the stencil holds
    // 1.
    const Pixel scorched = nowAt(10, 9.9f), scorchedBefore = beforeAt(10, 9.9f);
    EXPECT_LT(scorched.r + 20, scorchedBefore.r) << "the scorch darkens the ground just below its centre";
    const Pixel bloody = nowAt(4, 9.9f), bloodyBefore = beforeAt(4, 9.9f);
    EXPECT_GT(bloody.r, bloodyBefore.r + 20) << "the blood adds red just below its centre";
    EXPECT_EQ(bloody.g, bloodyBefore.g) << "the blood adds no green";

    const std::vector<Pixel> after = readColours();
    const std::vector<uint8_t> stencils = readStencils();
    int changedOffGround = 0;
    for (size_t i = 0; i < after.size(); ++i)
        if (stencils[i] == 0 && !same(after[i], before[i])) ++changedOffGround;
    EXPECT_EQ(changedOffGround, 0) << "no pixel where the stencil holds 0 is touched by the marks";
    EXPECT_TRUE(same(nowAt(10, 10.1f), beforeAt(10, 10.1f)))
        << "just above the ground the scorch is not drawn";
}

TEST_F(EffectsDrawing, AFadingScorchDarkensLess) {
    effects->addScorch(15, 5, 0.3f);
    // A mark of size 0.3 loses 0.3 * 0.3 = 0.09 of its life a second, so 5.55 seconds take about
    // 0.5. The second scorch is added after this step and stays fresh.
    effects->update(5.55f); // life about 0.5
    effects->addScorch(5, 5, 0.3f);
    drawEffects();
    const int fresh = nowAt(5, 5).r, faded = nowAt(15, 5).r;
    EXPECT_GT(faded, fresh + 10) << "a half-faded scorch leaves the ground lighter than a fresh one";
    EXPECT_LT(faded, beforeAt(15, 5).r) << "but still darker than bare ground";
}

TEST_F(EffectsDrawing, ExplosionsAndParticlesShowAboveTheGroundToo) {
    effects->addExplosion(15, 15);
    const int trail = effects->newTrail(5, 15);
    effects->trackPlayers(10, 16, 18, 2);
    effects->playerBurst(0);
    // This makes 0.1 seconds in all: time for particles to appear, yet well within the half second
    // a burst is shown.
    for (int i = 0; i < 5; ++i)
        effects->update(0.02f);
    effects->moveTrail(trail, 5, 15);
    drawEffects();

    EXPECT_FALSE(same(nowAt(15, 15), beforeAt(15, 15))) << "the explosion shows where the stencil holds 0";
    EXPECT_GT(changedAround(5, 15), 50) << "the trail's particles show where the stencil holds 0";
    EXPECT_GT(changedAround(10, 16), 50) << "the burst's particles show where the stencil holds 0";
    // Both start at the opposite of the expected value, so a query that writes nothing fails.
    // drawEffects has just turned the stencil test off, so it is this second draw that must turn
    // it on.
    GLboolean stencilOn = GL_FALSE, blendOn = GL_TRUE;
    effects->draw();
    glGetBooleanv(GL_STENCIL_TEST, &stencilOn);
    glGetBooleanv(GL_BLEND, &blendOn);
    EXPECT_TRUE(stencilOn) << "drawing leaves the stencil test on";
    EXPECT_FALSE(blendOn) << "drawing leaves blending off";
}

TEST_F(EffectsDrawing, OnlyTheSmokeOfAHitPlayerIsDrawn) {
    effects->trackPlayers(5, 15, 15, 15);
    // At level 9 the smoke's alpha change is 0, the slowest fade of the ten levels. Red is given
    // no level and stays hidden, as smoke starts after loading.
    effects->setPlayerSmoke(0, 9);
    for (int i = 0; i < 50; ++i)
        effects->update(0.05f); // every puff born again at its player
    drawEffects();
    EXPECT_GT(changedAround(5, 15.5f), 50) << "the blue player's smoke is drawn";
    EXPECT_EQ(changedAround(15, 15.5f), 0) << "the red player's smoke, switched off, draws nothing";
}

// A ground from the top left corner down to the bottom right one, so that marks on it reach
// the picture's edges.
std::string fallingMap() {
    std::string map = "terrbase_col.r = 0.3\nterrbase_col.g = 0.7\nterrbase_col.b = 0.4\n";
    for (int i = 0; i <= 20; ++i)
        map += "h." + std::to_string(i) + " = " + std::to_string(19.8f - 0.97f * float(i)) + "\n";
    return map;
}

// Where marks lie: the window's corners and edges, where a box reaches past the picture.
const float markPlaces[][2] = {{10.2f, 10.1f}, {0.2f, 19.7f}, {19.8f, 0.3f}, {0.05f, 14}, {14, 6.2f}};

struct Colour {
    float r, g, b;
};

struct Viewport {
    const char* name;
    bool letterboxed;
};
const Viewport viewports[] = {{"in the whole window", false}, {"in a letterbox", true}};

int differing(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += !same(a[i], b[i]);
    return count;
}

// Ground marks as the scene draws them, each scissored to the box its texture can change and the
// ground marked only within all of them, against the marks drawn whole over the whole ground
// mark: the very same picture wherever the marks lie (the window's edges and corners, blood
// marks turned), in the whole window and in a letterboxed viewport.
class GroundMarkBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        GlWindow::ensureOpen();
        if (HasFatalFailure()) return;
        effects.load();
        scorchTexture.upload();
        bloodTexture.upload();
    }
    void TearDown() override {
        glViewport(0, 0, GlWindow::width, GlWindow::height);
        glDisable(GL_SCISSOR_TEST);
    }

    // The game's picture before the effects: a fresh terrain (never a kept copy of it), the
    // stencil cleared, in the whole window or a letterbox a third narrower with its own scissor.
    void drawTerrain(bool letterboxed) {
        GlWindow::resetState();
        if (letterboxed) {
            glViewport(130, 20, 540, 560);
            glScissor(130, 20, 540, 560);
            glEnable(GL_SCISSOR_TEST);
        }
        GlWindow::useWorldProjection();
        terrain.loadMapText(fallingMap());
        terrain.drawPicture();
    }

    void drawAsTheScene() {
        terrain.markGround(effects.findMarkBoxes());
        passOnTheGround();
        effects.draw();
        glDisable(GL_STENCIL_TEST);
    }

    // Every mark's whole quad, over the whole ground mark.
    void drawWhole() {
        terrain.markGround();
        passOnTheGround();
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_ONE_MINUS_SRC_COLOR);
        for (const ScorchMark& mark : effects.scorchMarks())
            drawQuad(scorchTexture, mark.x, mark.y, 0, 5, {mark.life, mark.life, mark.life});
        glBlendFunc(GL_ONE, GL_ONE);
        for (const BloodMark& mark : effects.bloodMarks())
            drawQuad(bloodTexture, mark.x, mark.y, mark.angle, 1, {mark.life, 0, 0});
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
    }

    static void drawQuad(Texture& texture, float x, float y, float degrees, float side, Colour colour) {
        glPushMatrix();
        glTranslatef(x, y, 0);
        glRotatef(degrees, 0, 0, 1);
        glColor3f(colour.r, colour.g, colour.b);
        glScalef(side, side, side);
        texture.drawQuad();
        glPopMatrix();
    }

    EffectsManager effects;
    Terrain terrain;
    Texture scorchTexture{"data/brightdot2.bmp"};
    Texture bloodTexture{"data/blood.bmp"};
};

TEST_F(GroundMarkBoxes, DrawTheSamePictureAsTheWholeMarks) {
    std::srand(7); // blood marks turned every way
    for (const float* place : markPlaces) {
        effects.addScorch(place[0], place[1], 0.3f);
        effects.addBlood(place[0] + 0.3f, place[1] - 0.2f, 0.1f);
    }
    effects.update(0.5f); // a little faded
    for (const Viewport& viewport : viewports) {
        drawTerrain(viewport.letterboxed);
        const std::vector<Pixel> bare = readColours();
        drawWhole();
        const std::vector<Pixel> whole = readColours();
        drawTerrain(viewport.letterboxed);
        drawAsTheScene();
        EXPECT_GT(differing(bare, whole), 1000) << viewport.name << ": the marks show";
        EXPECT_EQ(differing(whole, readColours()), 0) << viewport.name << ": pixels that differ";
    }
}

} // namespace
