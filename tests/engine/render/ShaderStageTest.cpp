// The per-draw stage set-up, driven with explicit elapsed times and read back from GL.
#include "engine/render/ShaderStage.h"
#include "engine/app/GlExtensions.h"
#include "engine/resources/Texture.h"

#include "TextureUnits.h"
#include "support/GlWindow.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// Sets fields on a ShaderStage, calls setup with the seconds since the last draw and a texture
// unit, then reads matrices, bindings, modes and colour back from GL. The stage keeps its angle,
// offsets, phases and frame between calls, so a second setup in a test continues from the first.
// The read-back helpers look at whichever unit is active, which after setup is the stage's own.
// StageSetup gives each test a fresh stage and cleans all units afterwards; FrameAnimation adds
// three uploaded frames to it.
struct Coord {
    float s, t;
};

// Where the active unit's texture matrix sends the coordinate (s, t).
Coord mapped(float s, float t) {
    // GL stores matrices by column, so s is built from elements 0, 4 and 12, and t from 1, 5 and
    // 13. The coordinate has r = 0 and q = 1, so the third column drops out and the fourth adds
    // the translation.
    GLfloat m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    return {m[0] * s + m[4] * t + m[12], m[1] * s + m[5] * t + m[13]};
}

GLint boundTexture() {
    GLint id = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
    return id;
}

GLint envInt(GLenum name) {
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
    return value;
}

// GoogleTest builds a new fixture for each test, so accumulated time never carries over; GL's
// state would, which is why TearDown resets it.
class StageSetup : public ::testing::Test {
protected:
    // The window has to be open before any GL call. The texture matrix is left current for the
    // tests, and TearDown goes back to the modelview matrix.
    void SetUp() override {
        GlWindow::ensureOpen();
        glMatrixMode(GL_TEXTURE);
    }

    // Runs even after a failed ASSERT, so one failing test does not leave its matrices or bindings
    // to the next.
    void TearDown() override { resetTextureUnits(); }

    // A 1 x 1 texture of its own; the stage that receives it deletes it.
    Texture* uploaded(const std::string& name, uint8_t grey) {
        Texture* texture =
            new Texture(dir.write(name, pngFile(1, 1, {grey, grey, grey, 255}, false)).c_str());
        // Whatever upload prints is captured and thrown away to keep it out of the test log.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(texture->upload());
        testing::internal::GetCapturedStdout();
        // Without this, a test of the binding could pass although setup had bound nothing.
        glBindTexture(GL_TEXTURE_2D, 0); // upload leaves it bound on unit 0
        return texture;
    }

    // Members are destroyed in reverse order, so the stage and the textures it owns go before the
    // folder their files are in.
    TempDir dir;
    ShaderStage stage;
};

// Relative to the centre, (1, 0.5) is (0.5, 0). A turn of 90 degrees makes it (0, 0.5), which is
// (0.5, 1); 180 degrees makes it (-0.5, 0), which is (0, 0.5).
TEST_F(StageSetup, RotationTurnsAboutTheCentreBySpeedTimesElapsedTime) {
    stage.rotate = true;
    stage.rotSpeed = 90;
    stage.setup(1, 0);
    Coord c = mapped(1, 0.5f);
    EXPECT_NEAR(c.s, 0.5f, 1e-5) << "after one second the right edge's middle has turned to the top";
    EXPECT_NEAR(c.t, 1.0f, 1e-5);
    // Also shows that the matrix is built afresh for each draw: multiplying 180 degrees onto the
    // 90 already there would land on (0.5, 0).
    stage.setup(1, 0);
    c = mapped(1, 0.5f);
    EXPECT_NEAR(c.s, 0.0f, 1e-5) << "one more second turns it 90 degrees further, to the left edge";
    EXPECT_NEAR(c.t, 0.5f, 1e-5);
}

TEST_F(StageSetup, ScrollOffsetGrowsBySpeedTimesElapsedTime) {
    stage.scroll = true;
    stage.scrollS = 0.5f;
    stage.scrollT = 0.25f;
    stage.setup(2, 0);
    EXPECT_FLOAT_EQ(stage.scrollOffsetS, 1.0f) << "two seconds at 0.5 per second";
    EXPECT_FLOAT_EQ(stage.scrollOffsetT, 0.5f);
    const Coord c = mapped(0, 0);
    EXPECT_FLOAT_EQ(c.s, 1.0f) << "the texture matrix translates by the offsets";
    EXPECT_FLOAT_EQ(c.t, 0.5f);
}

// Half a second of a 2 second period is a quarter, where the sine is 1 and the scale 1 + 0.5 =
// 1.5. The corner lies 0.5 from the centre, so s becomes 0.5 + 0.75 = 1.25.
TEST_F(StageSetup, ScalePulseFollowsTheSineOfItsPhaseAboutTheCentre) {
    stage.scaleSin = true;
    stage.scaleSinBase = 1;
    stage.scaleSinAmp = 0.5f;
    stage.scaleSinPeriod = 2;
    stage.setup(0.5f, 0);
    EXPECT_NEAR(mapped(1, 1).s, 0.5f + 0.5f * 1.5f, 1e-5)
        << "a quarter period in, the scale is base + amplitude";
    EXPECT_NEAR(mapped(0.5f, 0.5f).s, 0.5f, 1e-6) << "the centre stays put";
    stage.setup(0.5f, 0);
    EXPECT_NEAR(mapped(1, 1).s, 1.0f, 1e-5) << "half a period in, the scale is back to the base";
}

// Base and amplitude are both 0.5, so the colour covers the full range from 0 to 1.
TEST_F(StageSetup, ColourPulseSetsTheCurrentColour) {
    stage.rgbSin = true;
    stage.rgbSinPeriod = 1;
    stage.rgbSinBaseR = stage.rgbSinBaseG = stage.rgbSinBaseB = 0.5f;
    stage.rgbSinAmpR = stage.rgbSinAmpG = stage.rgbSinAmpB = 0.5f;
    GLfloat colour[4];
    stage.setup(0.25f, 0);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(colour[c], 1.0f, 1e-5) << "white a quarter period in, channel " << c;
    // The phase adds up to 0.25 + 0.5 = 0.75 of the period, where the sine is -1 and the colour
    // 0.5 - 0.5 = 0.
    stage.setup(0.5f, 0);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(colour[c], 0.0f, 1e-5) << "black three quarters in, channel " << c;
}

TEST_F(StageSetup, DetailRepeatsTheTextureAndCombinesWithScaleTwo) {
    stage.detail = true;
    stage.detailScale = 8;
    // A mode other than combine is asked for, so that the check below shows detail overriding it.
    stage.envMode = GL_MODULATE;
    stage.setup(0.1f, 0);
    GLfloat m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 8) << "s repeats detailScale times";
    EXPECT_FLOAT_EQ(m[5], 8) << "t repeats detailScale times";
    EXPECT_FLOAT_EQ(m[10], 1) << "r is left alone";
    EXPECT_EQ(envInt(GL_TEXTURE_ENV_MODE), GL_COMBINE_ARB) << "detail replaces the stage's mode";
    EXPECT_EQ(envInt(GL_RGB_SCALE_ARB), 2) << "the combined colour is doubled";
}

// A coordinate is scaled by the pulse, then rotated, scrolled and repeated, in that order.
TEST_F(StageSetup, EffectsComposeAsPulseRotationScrollDetail) {
    // The numbers make a wrong order visible: scrolling after the repeat, for instance, would give
    // s = 0.5 * 2 + 0.25 = 1.25 instead of 1.5.
    stage.detail = true;
    stage.detailScale = 2;
    stage.scroll = true;
    stage.scrollS = 0.25f;
    stage.rotate = true;
    stage.rotSpeed = 90;
    stage.scaleSin = true;
    stage.scaleSinBase = 1;
    stage.scaleSinAmp = 1;
    stage.scaleSinPeriod = 4; // one second in: a quarter period, scale 2
    stage.setup(1, 0);
    // (0.75, 0.5) -> pulse (1, 0.5) -> rotate (0.5, 1) -> scroll (0.75, 1) -> detail (1.5, 2)
    const Coord c = mapped(0.75f, 0.5f);
    EXPECT_NEAR(c.s, 1.5f, 1e-5);
    EXPECT_NEAR(c.t, 2.0f, 1e-5);
}

TEST_F(StageSetup, SetsUpItsOwnUnitWithItsTextureAndMode) {
    stage.texture = uploaded("grey.png", 128);
    stage.envMode = GL_ADD;
    // The scroll moves unit 1's matrix by 0.5, so a matrix written to unit 0 by mistake would be
    // caught at the end.
    stage.scroll = true;
    stage.scrollS = 1;
    stage.setup(0.5f, 1);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE1_ARB) << "the stage selects its own unit";
    EXPECT_EQ(boundTexture(), GLint(stage.texture->id())) << "the stage's texture is bound on its unit";
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "texturing is on for the unit";
    EXPECT_EQ(envInt(GL_TEXTURE_ENV_MODE), GL_ADD) << "the unit gets the stage's mode";
    // Bindings and texture matrices belong to a unit, so unit 0 must be made active before it can
    // be checked.
    torva::glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_NE(boundTexture(), GLint(stage.texture->id())) << "unit 0 is left alone";
    EXPECT_FLOAT_EQ(mapped(0, 0).s, 0) << "unit 0's texture matrix is left alone";
}

TEST_F(StageSetup, EnvironmentMappingSwitchesSphereGenerationOnAndOff) {
    stage.envMapping = true;
    stage.setup(0, 1);
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S) && glIsEnabled(GL_TEXTURE_GEN_T)) << "s and t are generated";
    // Generation stays enabled on a unit until something turns it off. A second stage on the same
    // unit therefore has to disable it itself, or it would inherit the sphere mapping.
    ShaderStage plain;
    plain.setup(0, 1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S) || glIsEnabled(GL_TEXTURE_GEN_T))
        << "a stage without it turns generation off on the unit";
}

class FrameAnimation : public StageSetup {
protected:
    void SetUp() override {
        // The base set-up opens the window, which the uploads below depend on.
        StageSetup::SetUp();
        stage.anim = true;
        stage.animFrameSecs = 0.1f;
        stage.animFrameCount = 3;
        for (int f = 0; f < 3; ++f)
            stage.animFrames[f] = uploaded("frame" + std::to_string(f) + ".png", uint8_t(f));
    }

    // The frame index each draw binds, for draws dt seconds apart.
    std::string framesShown(float dt, int draws) {
        // A draw that binds none of the three frames adds no digit, so the string comes out short
        // and the comparison fails.
        std::string shown;
        for (int i = 0; i < draws; ++i) {
            stage.setup(dt, 0);
            for (int f = 0; f < 3; ++f)
                if (boundTexture() == GLint(stage.animFrames[f]->id())) shown += char('0' + f);
        }
        return shown;
    }
};

TEST_F(FrameAnimation, ShowsEachFrameForItsTimeAndWraps) {
    EXPECT_EQ(framesShown(0.06f, 7), "0112200") << "draws 0.06 s apart show each 0.1 s frame for two draws";
}

// Half a second is five frame times, yet each draw moves on by one. The first digit is 1 because
// the first draw already advances.
TEST_F(FrameAnimation, AdvancesAtMostOneFramePerDraw) {
    EXPECT_EQ(framesShown(0.5f, 4), "1201") << "a late draw shows the next frame, never skips one";
    EXPECT_FLOAT_EQ(stage.animFrameTime, 0) << "time beyond the frame's display time is dropped";
}

TEST_F(FrameAnimation, ResetAnimationStartsOverAtFrameZeroWithNoMotion) {
    stage.rotate = true;
    stage.rotSpeed = 90;
    stage.scroll = true;
    stage.scrollS = 0.5f;
    stage.scaleSin = true;
    stage.scaleSinBase = 1;
    stage.scaleSinAmp = 0.5f;
    stage.scaleSinPeriod = 2;
    stage.rgbSin = true;
    stage.rgbSinPeriod = 1;
    // Runs 0.6 seconds in four draws, turning the angle to 54 degrees and ending on frame 1, so
    // the reset has something to undo.
    framesShown(0.15f, 4);
    stage.resetAnimation();
    EXPECT_EQ(stage.rotAngle, 0);
    EXPECT_EQ(stage.scaleSinPhase, 0);
    EXPECT_EQ(stage.scrollOffsetS, 0);
    EXPECT_EQ(stage.scrollOffsetT, 0);
    EXPECT_EQ(stage.rgbSinPhase, 0);
    EXPECT_EQ(stage.animFrame, 0);
    EXPECT_EQ(stage.animFrameTime, 0);
    // Zero elapsed time keeps this draw from moving anything. With the pulse at its base of 1, the
    // texture matrix must then leave coordinates unchanged.
    EXPECT_EQ(framesShown(0, 1), "0") << "the next draw shows frame 0";
    const Coord c = mapped(0.2f, 0.7f);
    EXPECT_NEAR(c.s, 0.2f, 1e-6) << "and no rotation, scroll or pulse from before";
    EXPECT_NEAR(c.t, 0.7f, 1e-6);
}

} // namespace
