// Full screen and back while the application runs, on a display of the test's own whose screen
// (1280 x 720) is wider than the 4:3 picture: the picture is letterboxed between black bars, its
// texture survives, and back in the window the frame is the one drawn before.
#include "engine/app/BaseApp.h"

#include "support/PrivateDisplay.h"

#include <GL/gl.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const int pictureWidth = 800, pictureHeight = 600;
const int screenWidth = 1280, screenHeight = 720;
const Letterbox screenPicture{160, 0, 960, 720}; // 4:3 at the screen's full height, centred

// Points the test picture has in every mode, as fractions of the picture: the sky, the red
// corner and the middle of each texel of the textured square.
const float probes[] = {0.1f, 0.3125f, 0.4375f, 0.5625f, 0.6875f, 0.9f};

// The process's X display, for as long as the object lives.
class DisplayInUse {
public:
    explicit DisplayInUse(const std::string& name) {
        if (const char* old = std::getenv("DISPLAY")) previous = old;
        setenv("DISPLAY", name.c_str(), 1);
    }
    ~DisplayInUse() { setenv("DISPLAY", previous.c_str(), 1); }

private:
    std::string previous;
};

// Draws one still picture a frame (a sky, a red corner, a square with a 4 x 4 texture of
// distinct colours) and runs the test's script after it, before the buffers are swapped.
class PictureApp : public BaseApp {
public:
    PictureApp() {
        setSize(pictureWidth, pictureHeight);
        setProjectionMode(Orthographic);
        setOrtho(0, 1, 0, 1);
    }
    std::function<void(PictureApp&)> frameScript;
    int frames = 0;
    int desktopBeforeTheWindow = 0; // when set, the size the desktop is taken to have (a side)
    GLuint texture = 0;

    void pretendTheScreenIs(int width, int height) {
        desktopWidth = width;
        desktopHeight = height;
    }
    // RGBA rows from the bottom up, of the window's back buffer.
    std::vector<unsigned char> readWindow() const {
        std::vector<unsigned char> pixels(size_t(clientWidth) * size_t(clientHeight) * 4);
        glReadPixels(0, 0, clientWidth, clientHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

protected:
    void onPreVideo() override {
        if (desktopBeforeTheWindow) pretendTheScreenIs(desktopBeforeTheWindow, desktopBeforeTheWindow);
    }
    void onInit() override {
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        unsigned char texels[4 * 4 * 4];
        for (int i = 0; i < 16; ++i) {
            texels[i * 4 + 0] = (unsigned char)(i * 16);
            texels[i * 4 + 1] = (unsigned char)(255 - i * 16);
            texels[i * 4 + 2] = (unsigned char)((i * 80) % 256);
            texels[i * 4 + 3] = 255;
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    }
    void onFrame() override {
        glClearColor(0.2f, 0.4f, 0.6f, 1); // a clear ignores the viewport: only the scissor keeps it in
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 0, 0);
        glRectf(0, 0, 0.2f, 0.2f);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex2f(0.25f, 0.25f);
        glTexCoord2f(1, 0), glVertex2f(0.75f, 0.25f);
        glTexCoord2f(1, 1), glVertex2f(0.75f, 0.75f);
        glTexCoord2f(0, 1), glVertex2f(0.25f, 0.75f);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        ++frames;
        frameScript(*this);
    }
};

uint32_t pixelAt(const std::vector<unsigned char>& pixels, int rowWidth, int x, int y) {
    uint32_t value = 0;
    std::memcpy(&value, &pixels[(size_t(y) * size_t(rowWidth) + size_t(x)) * 4], 4);
    return value & 0x00ffffffu; // the colour; what alpha a window keeps is its own affair
}

// Every probe of the picture in `window` (its whole 800 x 600) has the colour of the same probe
// in `screen`, where the picture fills `area`.
void expectSamePicture(const std::vector<unsigned char>& window, const std::vector<unsigned char>& screen,
                       const Letterbox& area) {
    for (float u : probes)
        for (float v : probes) {
            const uint32_t small =
                pixelAt(window, pictureWidth, int(u * pictureWidth), int(v * pictureHeight));
            const uint32_t large =
                pixelAt(screen, screenWidth, area.x + int(u * area.width), area.y + int(v * area.height));
            EXPECT_EQ(large, small) << "the picture at (" << u << ", " << v << ") is the window's, scaled";
        }
}

// Pixels of the screen outside `area` that are not black.
int litBarPixels(const std::vector<unsigned char>& screen, const Letterbox& area) {
    int lit = 0;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) {
            const bool inside =
                x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            if (!inside && pixelAt(screen, screenWidth, x, y) != 0) ++lit;
        }
    return lit;
}

class Fullscreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ready()) << "a virtual display starts";
        SDL_Quit(); // an earlier test in this process may have left SDL running on another display
    }

    PrivateDisplay display{"1280x720x24"};
    DisplayInUse inUse{display.name()};
    PictureApp app;
};

TEST_F(Fullscreen, SwitchesToALetterboxedScreenAndBackToTheSameFrameWithItsTexture) {
    std::vector<unsigned char> before, full, after;
    app.frameScript = [&](PictureApp& a) {
        if (a.frames == 1) {
            before = a.readWindow();
            EXPECT_TRUE(a.switchFullscreen(true)) << a.videoError();
        } else if (a.frames == 2) {
            full = a.readWindow();
            EXPECT_TRUE(a.isFullscreen());
            EXPECT_TRUE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) << "SDL's mode is full screen";
            EXPECT_EQ(a.getWindowWidth(), screenWidth) << "full screen takes the screen's size";
            EXPECT_EQ(a.getWindowHeight(), screenHeight);
            EXPECT_EQ(a.getWidth(), pictureWidth) << "the picture keeps its size and proportions";
            EXPECT_TRUE(glIsTexture(a.texture)) << "the GL context, with its textures, stays";
            EXPECT_TRUE(a.switchFullscreen(false)) << a.videoError();
        } else {
            after = a.readWindow();
            EXPECT_FALSE(a.isFullscreen());
            EXPECT_EQ(a.getWindowWidth(), pictureWidth) << "the window comes back at the picture's size";
            a.requestQuit();
        }
    };
    app.run();
    ASSERT_EQ(app.frames, 3);
    ASSERT_EQ(full.size(), size_t(screenWidth) * screenHeight * 4) << "the full screen was read whole";
    const Letterbox& area = screenPicture;
    EXPECT_EQ(litBarPixels(full, area), 0) << "the bars left and right are black";
    expectSamePicture(before, full, area);
    EXPECT_TRUE(before == after) << "back in the window, the frame is pixel for pixel the one before";
    EXPECT_EQ(app.pictureArea().width, pictureWidth);
}

TEST_F(Fullscreen, AFullScreenSetBeforeRunStartsThatWay) {
    app.setFullscreen(true);
    std::vector<unsigned char> full, window;
    Letterbox area;
    app.frameScript = [&](PictureApp& a) {
        if (a.frames == 1) {
            full = a.readWindow();
            area = a.pictureArea();
            a.switchFullscreen(false);
        } else {
            window = a.readWindow();
            a.requestQuit();
        }
    };
    app.run();
    ASSERT_EQ(full.size(), size_t(screenWidth) * screenHeight * 4)
        << "the program opened on the whole screen";
    EXPECT_EQ(area.x, screenPicture.x);
    EXPECT_EQ(area.width, screenPicture.width);
    EXPECT_EQ(litBarPixels(full, area), 0) << "with black bars";
    ASSERT_EQ(window.size(), size_t(pictureWidth) * pictureHeight * 4);
    expectSamePicture(window, full, area);
}

TEST_F(Fullscreen, AModeTheDisplayRefusesLeavesTheWindowAsItWas) {
    std::vector<unsigned char> before, after;
    bool switched = true;
    std::string why;
    app.frameScript = [&](PictureApp& a) {
        if (a.frames == 1) {
            before = a.readWindow();
            a.pretendTheScreenIs(40000, 40000); // no mode that large exists
            switched = a.switchFullscreen(true);
            why = a.videoError();
        } else {
            after = a.readWindow();
            EXPECT_FALSE(a.isFullscreen()) << "still a window";
            EXPECT_EQ(a.getWindowWidth(), pictureWidth);
            EXPECT_TRUE(glIsTexture(a.texture)) << "and its textures";
            a.requestQuit();
        }
    };
    app.run();
    EXPECT_FALSE(switched) << "the refusal is reported";
    EXPECT_NE(why.find("40000"), std::string::npos) << "in SDL's words: " << why;
    EXPECT_TRUE(before == after) << "the next frame is drawn as before";
}

TEST_F(Fullscreen, AFullScreenRefusedAtStartOpensTheWindowInsteadAndSaysSo) {
    app.setFullscreen(true);
    app.desktopBeforeTheWindow = 40000;
    bool full = true;
    int width = 0;
    app.frameScript = [&](PictureApp& a) {
        full = a.isFullscreen() || (SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
        width = a.getWindowWidth();
        a.requestQuit();
    };
    ::testing::internal::CaptureStderr();
    app.run();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(full) << "the program runs in a window";
    EXPECT_EQ(width, pictureWidth) << "of the picture's size";
    EXPECT_NE(said.find("Full screen refused"), std::string::npos) << "standard error says so: " << said;
    EXPECT_NE(said.find("40000"), std::string::npos) << "and why: " << said;
}

} // namespace
