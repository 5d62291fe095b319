// Shader materials drawn as a whole: loaded from files, set up by the texture's begin, given
// coordinates on every stage's unit, and read back from the framebuffer.
#include "engine/render/ShaderStage.h"
#include "engine/resources/Texture.h"

#include "TextureUnits.h"
#include "support/GlWindow.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <SDL.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ShaderMaterial : public ::testing::Test {
protected:
    void SetUp() override { GlWindow::ensureOpen(); }
    void TearDown() override { resetTextureUnits(); }

    // Writes the .shader text and loads it, quietly: the cache logs every image.
    void load(Texture& material) {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(material.upload()) << "a material always uploads";
        testing::internal::GetCapturedStdout();
    }

    std::string image(const std::string& name, const std::vector<uint8_t>& rgba, int width) {
        return dir.write(name, pngFile(width, int(rgba.size()) / 4 / width, rgba, false));
    }

    // Draws the material's unit square over the whole window.
    static void drawFullWindow(Texture& material) {
        glTranslatef(0.5f, 0.5f, 0);
        material.drawQuad();
        glLoadIdentity();
    }

    TempDir dir;
};

GLint wrapOf(const Texture* texture, GLenum axis) {
    GLint mode = 0;
    glBindTexture(GL_TEXTURE_2D, texture->id());
    glGetTexParameteriv(GL_TEXTURE_2D, axis, &mode);
    return mode;
}

// Stage 0 replaces with red | black, stage 1 adds black | green. The quad is mirrored, so the
// window's left shows the images' right texels: black + green; its right, red + black.
TEST_F(ShaderMaterial, EveryStageTakesTheCoordinatesOnItsOwnUnit) {
    const std::string first = image("first.png", {255, 0, 0, 255, 0, 0, 0, 255}, 2);
    const std::string second = image("second.png", {0, 0, 0, 255, 0, 255, 0, 255}, 2);
    Texture material(dir.write("two.shader", "stages 2\ntexture_0 " + first +
                                                 "\ntex_env_mode_0 GL_REPLACE\n" + "texture_1 " + second +
                                                 "\ntex_env_mode_1 GL_ADD\n")
                         .c_str());
    load(material);
    drawFullWindow(material);
    const Pixel left = GlWindow::readPixel(GlWindow::width / 4, GlWindow::height / 2);
    const Pixel right = GlWindow::readPixel(3 * GlWindow::width / 4, GlWindow::height / 2);
    EXPECT_EQ(left.r, 0) << "left: stage 0's right texel is black";
    EXPECT_GT(left.g, 250) << "left: stage 1 adds its right texel, green, at its own coordinates";
    EXPECT_GT(right.r, 250) << "right: stage 0's left texel is red";
    EXPECT_EQ(right.g, 0) << "right: stage 1's left texel adds nothing";
    for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB}) {
        torva::glActiveTextureARB(unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D))
            << "end switches texturing off on unit " << unit - GL_TEXTURE0_ARB;
    }
}

TEST_F(ShaderMaterial, DetailStageDoublesTheModulatedColour) {
    const std::string grey = image("grey.png", {128, 128, 128, 255}, 1);
    Texture material(
        dir.write("detail.shader", "stages 1\ntexture_0 " + grey +
                                       "\ntex_env_mode_0 GL_MODULATE\ndetail_0 true\ndetail_scale_0 4\n")
            .c_str());
    load(material);
    glColor3f(0.5f, 0.5f, 0.5f);
    drawFullWindow(material);
    EXPECT_NEAR(GlWindow::readPixel(400, 300).r, 128, 2)
        << "half grey times half colour, doubled, is half grey";
}

TEST_F(ShaderMaterial, ScalePulseUploadsItsTextureClamped) {
    const std::string pulsed = image("pulsed.png", {1, 2, 3, 255}, 1);
    const std::string plain = image("plain.png", {1, 2, 3, 255}, 1);
    Texture material(dir.write("pulse.shader", "stages 2\ntexture_0 " + pulsed +
                                                   "\nscale_sin_0 true\nscale_sin_period_0 1\ntexture_1 " +
                                                   plain + "\n")
                         .c_str());
    load(material);
    ASSERT_EQ(material.stageCount(), 2);
    EXPECT_EQ(wrapOf(material.stage(0).texture, GL_TEXTURE_WRAP_S), GL_CLAMP)
        << "a pulsing texture is clamped in s";
    EXPECT_EQ(wrapOf(material.stage(0).texture, GL_TEXTURE_WRAP_T), GL_CLAMP) << "and in t";
    EXPECT_EQ(wrapOf(material.stage(1).texture, GL_TEXTURE_WRAP_S), GL_REPEAT) << "other stages repeat";
}

// Seconds since a moment, by the same kind of clock the materials use.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The stages' time is the time since the material's last end, so a draw right after another
// moves the effects by no more than the time the two draws took, however slow the machine.
TEST_F(ShaderMaterial, EachDrawAdvancesByTheTimeSinceTheLastOne) {
    Texture material(dir.write("spin.shader", "stages 1\nrotate_0 true\nrot_speed_0 1000\n").c_str());
    load(material);
    SDL_Delay(150);
    const auto afterTheWait = std::chrono::steady_clock::now();
    drawFullWindow(material);
    EXPECT_GT(material.stage(0).rotAngle, 1000 * 0.15f) << "the first draw sees all the time before it";
    material.resetAnimation();
    EXPECT_EQ(material.stage(0).rotAngle, 0) << "resetAnimation reaches every stage";
    drawFullWindow(material);
    EXPECT_LE(material.stage(0).rotAngle, 1000 * secondsSince(afterTheWait) + 1)
        << "end restarted the clock: the wait before the first draw is not counted again";
}

TEST_F(ShaderMaterial, AResetMaterialThatSatIdleStartsAtItsFirstFrame) {
    Texture material(dir.write("idle.shader",
                               "stages 1\nanim_0 true\nanim_frame_secs_0 0.5\n"
                               "anim_frame_count_0 2\nanim_frame_0_0 a.png\nanim_frame_1_0 b.png\n")
                         .c_str());
    testing::internal::CaptureStderr();
    load(material);
    testing::internal::GetCapturedStderr();
    drawFullWindow(material);
    SDL_Delay(600);
    const auto reset = std::chrono::steady_clock::now();
    material.resetAnimation();
    drawFullWindow(material);
    // A machine so loaded that the draw came a whole frame after the reset proves nothing.
    if (secondsSince(reset) < 0.5) {
        EXPECT_EQ(material.stage(0).animFrame, 0) << "the idle time before the reset is not played";
    }
}

TEST_F(ShaderMaterial, StagesBeyondTheTextureUnitsAreIgnored) {
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    Texture material(dir.write("many.shader", "stages " + std::to_string(units + 2) + "\n").c_str());
    load(material);
    while (glGetError() != GL_NO_ERROR) {
    }
    drawFullWindow(material);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "no unit beyond the GL's is selected";
}

// A frame whose image is missing draws untextured, as a failed image does.
TEST_F(ShaderMaterial, MissingFrameImageDrawsUntextured) {
    Texture material(
        dir.write("gap.shader", "stages 1\nanim_0 true\nanim_frame_count_0 1\nanim_frame_0_0 nowhere.png\n")
            .c_str());
    testing::internal::CaptureStderr();
    load(material);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to load"), std::string::npos)
        << "the missing frame is reported";
    glColor3f(0, 1, 0);
    drawFullWindow(material);
    EXPECT_GT(GlWindow::readPixel(400, 300).g, 250) << "the quad shows in the current colour";
}

TEST_F(ShaderMaterial, ShippedExplosionLoadsEveryImageAndDraws) {
    const char* path = "data/explosion.shader";
    if (!std::ifstream(path)) GTEST_SKIP() << path << " is not generated yet";
    Texture material(path);
    testing::internal::CaptureStderr();
    load(material);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "every image of the material loads";
    ASSERT_GE(material.stageCount(), 1);
    for (int n = 0; n < material.stageCount(); ++n) {
        const ShaderStage& stage = material.stage(n);
        EXPECT_TRUE(stage.texture || stage.anim) << "stage " << n << " shows an image";
        for (int f = 0; f < stage.animFrameCount; ++f)
            EXPECT_NE(stage.animFrames[f]->id(), GLuint(-1)) << "frame " << f << " of stage " << n;
    }
    material.resetAnimation();
    drawFullWindow(material);
    const Pixel centre = GlWindow::readPixel(400, 300);
    EXPECT_GT(centre.r + centre.g + centre.b, 100) << "the explosion's middle is bright";
}

} // namespace
