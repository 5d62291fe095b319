// The .shader keys and what each makes of a stage. Reading needs no GL, so no window here.
#include "engine/render/ShaderStage.h"
#include "engine/resources/PropertyFile.h"
#include "engine/resources/Texture.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Writes .shader text to a temporary file, has readShaderStages turn it into an array of stages,
// and compares the stage fields with what the keys should give. Single keys are rows of a table
// run by one parameterized test; behaviour that needs several values, a count limit or texture
// paths has its own test. Most tests go through readText, which hands back the array together with
// its count; the test of the over-limit message calls loadShaderStages with a path instead. An
// index into the array is valid only below the count.
struct ReadStages {
    std::unique_ptr<ShaderStage[]> stages;
    int count = 0;
};

// The stages outlive both the PropertyFile and the temporary folder, which are gone when this
// returns. Tests can therefore look only at what the stages themselves hold.
ReadStages readText(const std::string& text) {
    TempDir dir;
    const PropertyFile file(dir.write("material.shader", text).c_str());
    ReadStages read;
    // readShaderStages returns a new array and writes its length through the pointer. The array
    // form of unique_ptr takes ownership, so it is released with delete[].
    read.stages.reset(readShaderStages(file, &read.count));
    return read;
}

// One row: the file text, the stage to look at, and the value one of its fields must have. Flags,
// GL enums and floats all fit a double exactly, so one row type serves every kind of field; a flag
// reads as 1 or 0.
struct KeyCase {
    const char* name;
    const char* text;
    int stage;
    // A plain function pointer, so a row can name one of the functions below or use a lambda, as
    // long as the lambda captures nothing.
    double (*field)(const ShaderStage&);
    double expected;
};

// The three named readers serve fields that several rows check; fields needing a more particular
// reader use a lambda in the row itself.
double envMode(const ShaderStage& s) {
    return s.envMode;
}
double rotate(const ShaderStage& s) {
    return s.rotate;
}
double rotSpeed(const ShaderStage& s) {
    return s.rotSpeed;
}

const KeyCase keyCases[] = {
    {"decal", "stages 1\ntex_env_mode_0 GL_DECAL\n", 0, envMode, GL_DECAL},
    {"add", "stages 1\ntex_env_mode_0 GL_ADD\n", 0, envMode, GL_ADD},
    {"modulate", "stages 1\ntex_env_mode_0 GL_MODULATE\n", 0, envMode, GL_MODULATE},
    {"modulate in other case", "stages 1\ntex_env_mode_0 GL_Modulate\n", 0, envMode, GL_REPLACE},
    {"mode of the second stage", "stages 2\ntex_env_mode_1 GL_ADD\n", 1, envMode, GL_ADD},
    {"mode key of another stage", "stages 2\ntex_env_mode_1 GL_ADD\n", 0, envMode, GL_REPLACE},
    {"rotate true", "stages 1\nrotate_0 true\nrot_speed_0 90\n", 0, rotate, 1},
    {"rotate speed", "stages 1\nrotate_0 true\nrot_speed_0 90\n", 0, rotSpeed, 90},
    {"rotate True", "stages 1\nrotate_0 True\nrot_speed_0 90\n", 0, rotate, 0},
    {"speed without rotate", "stages 1\nrot_speed_0 90\n", 0, rotSpeed, 0},
    {"envmapping", "stages 1\nenvmapping_0 true\n", 0,
     [](const ShaderStage& s) -> double { return s.envMapping; }, 1},
    {"detail", "stages 1\ndetail_0 true\n", 0, [](const ShaderStage& s) -> double { return s.detail; }, 1},
    {"detail scale", "stages 1\ndetail_scale_0 8\n", 0,
     [](const ShaderStage& s) -> double { return s.detailScale; }, 8},
    {"scroll s", "stages 1\nscroll_0 true\nscroll_s_0 0.5\nscroll_t_0 -0.25\n", 0,
     [](const ShaderStage& s) -> double { return s.scrollS; }, 0.5},
    {"scroll t", "stages 1\nscroll_0 true\nscroll_s_0 0.5\nscroll_t_0 -0.25\n", 0,
     [](const ShaderStage& s) -> double { return s.scrollT; }, -0.25},
    {"scroll speed without scroll", "stages 1\nscroll_s_0 0.5\n", 0,
     [](const ShaderStage& s) -> double { return s.scrollS; }, 0},
    {"scale pulse", "stages 1\nscale_sin_0 true\nscale_sin_period_0 2\n", 0,
     [](const ShaderStage& s) -> double { return s.scaleSin; }, 1},
    {"scale pulse base",
     "stages 1\nscale_sin_0 true\nscale_sin_base_0 1\nscale_sin_amp_0 0.5\nscale_sin_period_0 2\n", 0,
     [](const ShaderStage& s) -> double { return s.scaleSinBase; }, 1},
    {"scale pulse amplitude",
     "stages 1\nscale_sin_0 true\nscale_sin_base_0 1\nscale_sin_amp_0 0.5\nscale_sin_period_0 2\n", 0,
     [](const ShaderStage& s) -> double { return s.scaleSinAmp; }, 0.5},
    {"scale pulse period",
     "stages 1\nscale_sin_0 true\nscale_sin_base_0 1\nscale_sin_amp_0 0.5\nscale_sin_period_0 2\n", 0,
     [](const ShaderStage& s) -> double { return s.scaleSinPeriod; }, 2},
    {"scale pulse of period 0", "stages 1\nscale_sin_0 true\nscale_sin_amp_0 0.5\n", 0,
     [](const ShaderStage& s) -> double { return s.scaleSin; }, 0},
    {"colour pulse of period 0", "stages 1\nrgb_sin_0 true\nrgb_sin_amp_r_0 0.5\n", 0,
     [](const ShaderStage& s) -> double { return s.rgbSin; }, 0},
    {"animation secs", "stages 1\nanim_0 true\nanim_frame_count_0 2\nanim_frame_secs_0 0.1\n", 0,
     [](const ShaderStage& s) -> double { return s.animFrameSecs; }, 0.1f},
    {"animation of 20 frames", "stages 1\nanim_0 true\nanim_frame_count_0 20\n", 0,
     [](const ShaderStage& s) -> double { return s.animFrameCount; }, 16},
    {"animation of no frames", "stages 1\nanim_0 true\nanim_frame_count_0 0\n", 0,
     [](const ShaderStage& s) -> double { return s.anim; }, 0},
    {"animation of negative frames", "stages 1\nanim_0 true\nanim_frame_count_0 -3\n", 0,
     [](const ShaderStage& s) -> double { return s.animFrameCount; }, 0},
    {"frame count without anim", "stages 1\nanim_frame_count_0 4\n", 0,
     [](const ShaderStage& s) -> double { return s.animFrameCount; }, 0},
};

// Derives straight from TestWithParam with no set-up, since reading the keys needs no window.
class ShaderKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ShaderKeys, SetTheStageField) {
    const KeyCase& c = GetParam();
    const ReadStages read = readText(c.text);
    // Must be an ASSERT: it ends the test before the next line could index past the stages that
    // were made.
    ASSERT_GT(read.count, c.stage) << "the file's stages are made";
    // Exact comparison is fine here because the expected numbers are either exact in binary, such
    // as 0.5 and -0.25, or written as the same float.
    EXPECT_EQ(c.field(read.stages[c.stage]), c.expected) << "the stage field for '" << c.text << "'";
}

// GoogleTest needs a distinct name for every row within the suite; CaseName() supplies them.
INSTANTIATE_TEST_SUITE_P(Table, ShaderKeys, ::testing::ValuesIn(keyCases), CaseName());

// The six values all differ, 0.1 to 0.6, so a field filled from a neighbour's key shows up. The
// period has to be given as well, because a pulse of period 0 is turned off.
TEST(ShaderStageReading, ColourPulseReadsEachOfItsSixValuesFromItsOwnKey) {
    const ReadStages read = readText("stages 1\nrgb_sin_0 true\nrgb_sin_period_0 1\n"
                                     "rgb_sin_base_r_0 0.1\nrgb_sin_amp_r_0 0.2\nrgb_sin_base_g_0 0.3\n"
                                     "rgb_sin_amp_g_0 0.4\nrgb_sin_base_b_0 0.5\nrgb_sin_amp_b_0 0.6\n");
    const ShaderStage& s = read.stages[0];
    EXPECT_TRUE(s.rgbSin);
    EXPECT_FLOAT_EQ(s.rgbSinPeriod, 1);
    // Listed in the order the keys were written, base then amplitude for each channel, so index i
    // must hold 0.1 * (i + 1); index 3, the green amplitude, is 0.4.
    const float values[6] = {s.rgbSinBaseR, s.rgbSinAmpR,  s.rgbSinBaseG,
                             s.rgbSinAmpG,  s.rgbSinBaseB, s.rgbSinAmpB};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(values[i], 0.1f * float(i + 1)) << "colour value " << i;
}

// Also covers the form with an equals sign between key and value, which the other texts here do
// not use.
TEST(ShaderStageReading, StageCountAloneGivesBareStages) {
    const ReadStages read = readText("stages = 2\n");
    ASSERT_EQ(read.count, 2);
    for (int n = 0; n < 2; ++n) {
        const ShaderStage& s = read.stages[n];
        EXPECT_EQ(s.texture, nullptr) << "a stage without texture_N has no texture";
        EXPECT_EQ(s.envMode, GLenum(GL_REPLACE)) << "a missing mode is GL_REPLACE";
        EXPECT_FALSE(s.envMapping || s.detail || s.rotate || s.scroll || s.scaleSin || s.rgbSin || s.anim)
            << "no effect is on";
    }
}

// 100000000 still fits an int, so the last case tests the cap itself and not number overflow.
TEST(ShaderStageReading, StageCountIsKeptWithinTheTextureUnitsGlCanName) {
    EXPECT_EQ(readText("stages -3\n").count, 0) << "a negative count is no stages";
    EXPECT_EQ(readText("texture_0 a.png\n").count, 0) << "a missing count is no stages";
    EXPECT_EQ(readText("stages 100000000\n").count, ShaderStage::maxStages) << "a huge count is capped";
}

// Uses loadShaderStages, which takes the path, because the message has to name the file. Capturing
// starts before the load and ends before the checks.
TEST(ShaderStageReading, AFileAskingForMoreStagesThanTheLimitSaysSo) {
    TempDir dir;
    const std::string path = dir.write("many.shader", "stages 40\n");
    int count = 0;
    testing::internal::CaptureStderr();
    std::unique_ptr<ShaderStage[]> stages(loadShaderStages(path.c_str(), &count));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count, ShaderStage::maxStages);
    // Searches within the output, so other text on stderr does not fail the test.
    EXPECT_NE(err.find(path + " asks for 40 stages; only the first 32 are read"), std::string::npos) << err;
}

// The key anim_frame_1_0 is a decoy: it means frame 1 of stage 0. If the two numbers were read the
// other way round, stage 1 would get wrong.png as its frame 0.
TEST(ShaderStageReading, TextureAndFramePathsComeFromTheirKeys) {
    const ReadStages read = readText("stages 2\ntexture_0 data/Base.png\n"
                                     "anim_1 true\nanim_frame_count_1 2\n"
                                     "anim_frame_0_1 data/f0.png\nanim_frame_1_0 data/wrong.png\n");
    ASSERT_EQ(read.count, 2);
    ASSERT_NE(read.stages[0].texture, nullptr);
    EXPECT_STREQ(read.stages[0].texture->path(), "DATA/BASE.PNG") << "the path is kept upper-cased";
    EXPECT_EQ(read.stages[1].texture, nullptr) << "a stage without texture_N has no texture";
    // Ends the test before frames that were not made are dereferenced.
    ASSERT_EQ(read.stages[1].animFrameCount, 2);
    EXPECT_STREQ(read.stages[1].animFrames[0]->path(), "DATA/F0.PNG")
        << "anim_frame_F_N is frame F of stage N";
    EXPECT_STREQ(read.stages[1].animFrames[1]->path(), "") << "a missing frame key gives an empty path";
}

// Every frame gets its own file name, so the loop checks the order as well as the limit: F0.PNG to
// F15.PNG are kept, and the keys for frames 16 to 19 have no effect.
TEST(ShaderStageReading, OnlyTheFirstSixteenFramesAreRead) {
    std::string text = "stages 1\nanim_0 true\nanim_frame_count_0 20\n";
    for (int f = 0; f < 20; ++f)
        text += "anim_frame_" + std::to_string(f) + "_0 f" + std::to_string(f) + ".png\n";
    const ReadStages read = readText(text);
    ASSERT_EQ(read.stages[0].animFrameCount, ShaderStage::maxFrames);
    // The std::string on the right makes EXPECT_EQ compare the text and not two pointers.
    for (int f = 0; f < ShaderStage::maxFrames; ++f)
        EXPECT_EQ(read.stages[0].animFrames[f]->path(), "F" + std::to_string(f) + ".PNG") << "frame " << f;
}

} // namespace
