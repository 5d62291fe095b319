/*
 * Checks how an Md2Model steps through its animations and how it draws. The Md2Stepping tests
 * build a ten-frame file in memory, load it through Md2Loader and drive it with update(), reading
 * back the current and next frame of the selected animation. The Md2Drawing tests need an open GL
 * window before they load. They compare the corners GL reports in feedback mode, or single pixels,
 * with values worked out by hand. Each test has its own fixture, so no frame or blend state passes
 * from one test to the next.
 */
#include "engine/models/Md2Loader.h"

#include "Md2Bytes.h"
#include "support/GlWindow.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using FramePair = std::pair<int, int>; // (current, next)

// Animations: 0 stand frames 0-3, 1 run 4-5, 2 jump 6, 3 pain 7-9.
class Md2Stepping : public ::testing::Test {
protected:
    // Frame names carry the animation: neighbours that differ only in their number form one
    // animation, so these ten names must give four. A fatal failure here keeps the test body from
    // running, so no test has to check the model pointer again.
    void SetUp() override {
        const std::string path =
            dir.write("model.md2", triangleModel({"stand1", "stand2", "stand3", "stand4", "run1", "run2",
                                                  "jump1", "pain1", "pain2", "pain3"})
                                       .file());
        model = Md2Loader::instance().load(path.c_str());
        ASSERT_TRUE(model);
        ASSERT_EQ(model->animationCount(), 4);
    }

    // Each animation keeps its own current and next frame, so this reads them through the selected
    // index. After a switch it reports the other animation's pair. Frame numbers count over the
    // whole file: pain starts at 7, not at 0.
    FramePair shown() const {
        const Md2Animation& a = model->animation(model->currentAnimation());
        return {a.current, a.next};
    }

    // One update long enough for a frame step at the default 3 frames per second.
    FramePair step() {
        // 0.5 s at 3 frames per second is 1.5 frames, past the one frame a step needs. The half
        // frame left over is dropped, so repeated calls give exactly one step each.
        model->update(0.5f);
        return shown();
    }

    TempDir dir;
    std::unique_ptr<Md2Model> model;
};

TEST_F(Md2Stepping, FourFrameLoopShowsItsPairsInTurn) {
    EXPECT_EQ(shown(), FramePair(0, 1));
    // Five steps for four frames: the fourth returns to the starting pair (0, 1) and the fifth
    // shows that a second round begins like the first.
    const std::vector<FramePair> expected = {{1, 2}, {2, 3}, {3, 0}, {0, 1}, {1, 2}};
    for (const FramePair& pair : expected)
        EXPECT_EQ(step(), pair) << "The loop blends its last frame into its first.";
}

// Gathered time times 3 must reach 1. Three calls give 0.3 * 3 = 0.9, which is no step; the fourth
// gives 0.4 * 3 = 1.2, which steps and sets the factor to 0 rather than to the 0.2 left over.
TEST_F(Md2Stepping, StepsOnlyOnceAThirdOfASecondHasGathered) {
    for (int call = 1; call <= 3; ++call) {
        model->update(0.1f);
        EXPECT_EQ(shown(), FramePair(0, 1)) << "No step before a third of a second, call " << call;
    }
    EXPECT_NEAR(model->interpolation(), 0.9f, 1e-5f) << "The blend factor is the gathered time times fps.";
    model->update(0.1f);
    EXPECT_EQ(shown(), FramePair(1, 2)) << "The fourth call of 0.1 s steps.";
    EXPECT_EQ(model->interpolation(), 0) << "A step starts the blend again.";
}

TEST_F(Md2Stepping, LongUpdateAdvancesOneFrameOnly) {
    // 2.0 s is worth six frames, yet the pair moves by one. The next 0.1 s then gives 0.1 * 3 =
    // 0.3, which shows that nothing of the long update was carried over.
    model->update(2.0f);
    EXPECT_EQ(shown(), FramePair(1, 2)) << "Two seconds still make one step.";
    model->update(0.1f);
    EXPECT_NEAR(model->interpolation(), 0.3f, 1e-5f) << "Time beyond the step is dropped.";
}

TEST_F(Md2Stepping, StoppedModelDoesNotMove) {
    model->setStopped(true);
    model->update(1.0f);
    EXPECT_EQ(shown(), FramePair(0, 1));
    EXPECT_EQ(model->interpolation(), 0) << "A stopped model gathers no time.";
}

// With looping off the pairs run (1, 2), (2, 3), (3, 3). Reaching the last frame sets next equal
// to current and stops the model. The stop belongs to the model and not to the animation, so
// selecting 1 and then 0 keeps it. Looping is still off when the model is released, and the next
// step goes from (3, 3) to (0, 1).
TEST_F(Md2Stepping, WithoutLoopStopsOnTheLastFrameUntilReleased) {
    model->setLoop(false);
    step();
    step();
    EXPECT_EQ(step(), FramePair(3, 3)) << "The last frame is held.";
    EXPECT_TRUE(model->isStopped());
    EXPECT_EQ(step(), FramePair(3, 3)) << "Updates no longer move it.";
    model->setAnimation(1);
    model->setAnimation(0);
    EXPECT_TRUE(model->isStopped()) << "Selecting an animation does not release it.";
    model->setStopped(false);
    EXPECT_EQ(step(), FramePair(0, 1)) << "Released, it goes on from the first frame.";
}

TEST_F(Md2Stepping, ReturnsToThePreviousAnimationAtTheLastFrame) {
    // Moves stand off its first pair, so that resuming at (1, 2) can be told from restarting at
    // (0, 1).
    step(); // stand at (1, 2)
    model->setAnimation(3, true);
    EXPECT_EQ(shown(), FramePair(7, 8));
    EXPECT_EQ(step(), FramePair(8, 9));
    // This one step does two things: it moves pain from (8, 9) to (9, 7) and, in the same update,
    // selects animation 0 again. So shown() already reads stand's pair, and pain's has to be read
    // by index.
    step(); // reaches pain's last frame
    EXPECT_EQ(model->currentAnimation(), 0)
        << "At its last frame the animation hands back to the previous one.";
    EXPECT_EQ(model->animation(3).current, 9);
    EXPECT_EQ(model->animation(3).next, 7) << "The finished animation would blend back to its first frame.";
    EXPECT_EQ(shown(), FramePair(1, 2)) << "The previous animation resumes where it was left.";
    EXPECT_EQ(step(), FramePair(2, 3)) << "After returning, it plays on as before.";
}

// Without the second argument of setAnimation there is no return to the earlier animation; the
// test switches by hand. Selecting neither rewinds the animation chosen nor the one left.
TEST_F(Md2Stepping, ReselectedAnimationResumesWhereItWasLeft) {
    model->setAnimation(3);
    step();
    EXPECT_EQ(shown(), FramePair(8, 9));
    model->setAnimation(0);
    step();
    model->setAnimation(3);
    EXPECT_EQ(shown(), FramePair(8, 9)) << "Animation 3 kept its own frame while 0 played.";
    EXPECT_EQ(model->animation(0).current, 1) << "Animation 0 kept the frame it reached.";
}

// The only frame is both first and last, so current and next are both 6. The step wraps from 6 to
// 6 and never takes the branch that holds the last frame, so turning looping off does not stop the
// model.
TEST_F(Md2Stepping, SingleFrameAnimationAlwaysShowsItsFrame) {
    model->setAnimation(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(step(), FramePair(6, 6));
    model->setLoop(false);
    EXPECT_EQ(step(), FramePair(6, 6));
    EXPECT_FALSE(model->isStopped()) << "A one-frame animation wraps rather than reaching its last frame.";
}

TEST_F(Md2Stepping, IndexOutsideTheTableIsIgnored) {
    // Valid indices are 0 to 3. Animation 1 is selected first so that a fall back to 0, or a clamp
    // to 3, would be noticed.
    model->setAnimation(1);
    model->setAnimation(model->animationCount());
    EXPECT_EQ(model->currentAnimation(), 1) << "An index equal to the count changes nothing.";
    model->setAnimation(-1);
    EXPECT_EQ(model->currentAnimation(), 1) << "A negative index changes nothing.";
}

// Drawing, read back from GL. Frames 0 and 1 differ by 20 units along x; the model is drawn at
// scale 0.01 into the 0..1 projection, so a unit is 8 pixels across and 6 pixels up.
class Md2Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        GlWindow::ensureOpen();
        Md2Bytes bytes = triangleModel({"slide1", "slide2"});
        // Only x of the second frame changes, so any movement seen on screen comes from blending
        // and y must stay put.
        for (auto& xyz : bytes.frames[1].vertices)
            xyz[0] = uint8_t(xyz[0] + 18); // 2 + 18 = 20 in all
        // The first three numbers are vertices, the last three texture coordinates. They are in a
        // different order, so using a vertex index to look up a texture coordinate would give
        // wrong results.
        bytes.triangles = {{0, 1, 2, 2, 0, 1}};
        bytes.texCoords = {{0, 0}, {128, 0}, {0, 64}};
        modelPath = dir.write("slide.md2", bytes.file());
        glScalef(0.01f, 0.01f, 0.01f);
    }

    // Textures are uploaded here, so the window must be open already. A null model is passed on
    // for the test to assert on.
    std::unique_ptr<Md2Model> load(const std::string& skin) {
        auto model = Md2Loader::instance().load(modelPath.c_str(), skin.c_str());
        if (model) model->loadTextures();
        return model;
    }

    // The model's primitives as GL's feedback sees them: per vertex x, y (window pixels), then
    // the texture coordinate s, t.
    std::vector<std::vector<float>> feedback(Md2Model& model) {
        std::vector<GLfloat> buffer(1024);
        // GL requires the feedback buffer to be set before feedback mode is entered. Going back to
        // GL_RENDER returns how many values were written, or a negative number if the buffer was
        // too small; the loop below then yields no polygons.
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        model.draw();
        const GLint used = glRenderMode(GL_RENDER);
        std::vector<std::vector<float>> polygons;
        // A polygon record is a token, a corner count and 11 values per corner. A triangle takes 2
        // + 3 * 11 = 35 values, so the 1024 in the buffer are plenty. Offsets 0 and 1 are x and y,
        // 7 and 8 are s and t.
        for (GLint i = 0; i < used;) {
            EXPECT_EQ(buffer[size_t(i)], GL_POLYGON_TOKEN) << "Only polygons are drawn.";
            const int corners = int(buffer[size_t(i) + 1]);
            i += 2;
            std::vector<float> polygon;
            for (int c = 0; c < corners; ++c, i += 11) // x y z, r g b a, s t r q
                for (int k : {0, 1, 7, 8})
                    polygon.push_back(buffer[size_t(i + k)]);
            polygons.push_back(polygon);
        }
        return polygons;
    }

    TempDir dir;
    std::string modelPath;
};

TEST_F(Md2Drawing, BlendsTheCurrentAndNextFrame) {
    auto model = load(dir.write("skin.bmp", bmpFile(2, 2, std::vector<uint8_t>(16, 200))));
    ASSERT_TRUE(model);
    ASSERT_NE(model->materialTexture(0), nullptr) << "The skin uploads.";
    // A sixth of a second at 3 frames per second is half a frame: a blend without a step.
    model->update(1.0f / 6);
    ASSERT_NEAR(model->interpolation(), 0.5f, 1e-5f);
    const auto polygons = feedback(*model);
    ASSERT_EQ(polygons.size(), 1u) << "One triangle is drawn.";
    // Half of the 20 units between the frames adds 10 to every x: corner 1 lands at (10 + 10) * 8
    // = 160 pixels. The texture's t is turned over: coordinate 0 with t 0 in the file comes out as
    // 1, while 64 comes out as 0.5.
    const std::vector<float> expected = {
        (10 + 10) * 8.0f, 10 * 6.0f, 0.0f, 0.5f,  // corner 1: texture coordinate 2
        (50 + 10) * 8.0f, 10 * 6.0f, 0.0f, 1.0f,  // corner 2: texture coordinate 0
        (10 + 10) * 8.0f, 50 * 6.0f, 0.5f, 1.0f}; // corner 3: texture coordinate 1
    ASSERT_EQ(polygons[0].size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(polygons[0][k], expected[k], 1e-3f) << "Value " << k << " is halfway between the frames.";
}

TEST_F(Md2Drawing, SkinIsModulatedByTheCurrentColour) {
    auto skinned = load(dir.write("grey.bmp", bmpFile(2, 2, std::vector<uint8_t>(16, 200))));
    auto missing = load(dir.file("nothing.bmp"));
    ASSERT_TRUE(skinned && missing);
    EXPECT_EQ(missing->materialTexture(0), nullptr) << "A skin that cannot be loaded is dropped.";

    glColor3f(0, 0, 1);
    skinned->draw();
    // Unit (15, 15) lies inside the first frame's triangle (10, 10), (50, 10), (10, 50). Grey 200
    // times blue (0, 0, 1) gives (0, 0, 200).
    const Pixel tinted = GlWindow::readPixel(15 * 8, 15 * 6);
    EXPECT_EQ(tinted.r, 0);
    EXPECT_NEAR(tinted.b, 200, 2) << "The skin's grey is drawn in the blue tint.";

    GlWindow::resetState();
    glScalef(0.01f, 0.01f, 0.01f);
    glColor3f(1, 0, 0);
    missing->draw();
    const Pixel plain = GlWindow::readPixel(15 * 8, 15 * 6);
    EXPECT_EQ(plain.r, 255) << "Without a skin the model is drawn in the plain colour.";
    EXPECT_EQ(plain.b, 0);
    EXPECT_EQ(GlWindow::readPixel(60 * 8, 60 * 6).r, 0) << "Outside the triangle nothing is drawn.";
}

} // namespace
