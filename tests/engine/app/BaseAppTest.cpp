/*
 * Runs the application shell against a real SDL window and checks what its hooks, caption,
 * projection and camera do. In the loop tests a script plays the part of the frame: it pushes SDL
 * events or requests a quit, and the counters and log are read after run() returns. The setter and
 * camera tests call the shell's methods directly, without the loop. The extension tests pass
 * made-up lookup functions and extension lists to initTorvaWith(). Its function pointers are
 * global, so tests that fill them in this process set them back to null.
 */
#include "engine/app/BaseApp.h"

#include "engine/app/GlExtensions.h"

#include "support/GlWindow.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An application whose frame runs a test's script, counting every hook it sees.
class ScriptedApp : public BaseApp {
public:
    // SDL is started here, with retries, so the shell's own start only finds it running.
    ScriptedApp() { EXPECT_TRUE(GlWindow::startVideo()) << "SDL starts on the test display"; }

    // Does nothing by default, since calling an empty std::function would throw.
    std::function<void(ScriptedApp&)> onFirstInit = [](ScriptedApp&) {};
    // Quits in the first frame by default, so a test that sets no script still ends.
    std::function<void(ScriptedApp&)> frameScript = [](ScriptedApp& app) { app.requestQuit(); };
    // frames goes up before the script runs, so a script sees 1 in its first frame.
    int frames = 0, shutdowns = 0, keyDowns = 0, keyUps = 0, mouseDowns = 0, otherEvents = 0;
    // Shutdowns and key presses in the order they came, for tests where the order matters.
    std::vector<std::string> log;

    using BaseApp::cameraKeys;
    using BaseApp::moveCamera;
    using BaseApp::onResize;
    using BaseApp::trackCameraKey;
    // A camera the tests can change, for setting a starting yaw.
    Camera& cam() { return camera; }

protected:
    void onInit() override { onFirstInit(*this); }
    void onFrame() override {
        ++frames;
        frameScript(*this);
    }
    void onShutdown() override {
        ++shutdowns;
        log.push_back("shutdown");
    }
    void onKeyDown(const SDL_keysym& key) override {
        ++keyDowns;
        log.push_back("keydown " + std::to_string(key.sym));
    }
    void onKeyUp(const SDL_keysym&) override { ++keyUps; }
    void onMouseDown(uint8_t, uint16_t, uint16_t) override { ++mouseDowns; }
    void onEvent(const SDL_Event&) override { ++otherEvents; }
};

// A failed ASSERT leaves only this helper, not the test that called it. SDL copies the event into
// its queue, so the local one may go out of scope.
void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 0) << "the event is queued";
}

// SDL_Event is a union whose members all begin with the type, so both assignments write the same
// byte. The rest of the event stays zero.
SDL_Event keyEvent(Uint8 type, SDLKey sym) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event typedEvent(Uint8 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Needs a current OpenGL context. The values come column by column, so element 0 is the x scale
// and element 12 the x offset.
std::vector<double> matrix(GLenum which) {
    std::vector<double> m(16);
    glGetDoublev(which, m.data());
    return m;
}

TEST(BaseAppRun, DefaultsGiveA640x480PerspectiveWindow) {
    ScriptedApp app;
    std::vector<double> projection, expected;
    // The matrices are read inside the frame, while the window's context is current and the shell
    // has set its projection.
    app.frameScript = [&](ScriptedApp& a) {
        projection = matrix(GL_PROJECTION_MATRIX);
        glMatrixMode(GL_PROJECTION);
        // The expected matrix is built by GLU on a pushed copy, then popped, so the shell's own
        // projection comes back untouched.
        glPushMatrix();
        glLoadIdentity();
        gluPerspective(45.0, 640.0 / 480.0, 0.1, 10000.0);
        expected = matrix(GL_PROJECTION_MATRIX);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        const SDL_Surface* screen = SDL_GetVideoSurface();
        EXPECT_EQ(screen->w, 640);
        EXPECT_EQ(screen->h, 480);
        EXPECT_TRUE(screen->flags & SDL_OPENGL) << "the window has an OpenGL context";
        EXPECT_FALSE(screen->flags & SDL_FULLSCREEN) << "the window is not full screen";
        char* title = nullptr;
        SDL_WM_GetCaption(&title, nullptr);
        EXPECT_STREQ(title, "torva window");
        a.requestQuit();
    };
    app.run();
    // Stops here if no frame ran, before the loop below would index an empty vector.
    ASSERT_EQ(projection.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection[i], expected[i], 1e-6) << "projection element " << i;
}

TEST(BaseAppRun, EventsAfterAQuitInTheSameDrainStillArriveAndNoFrameFollows) {
    ScriptedApp app;
    app.frameScript = [](ScriptedApp&) {
        // The frame queues quit, key, quit. One drain should hand out all three, giving the log
        // "shutdown", "keydown 97", "shutdown", with the key at index 1.
        push(typedEvent(SDL_QUIT));
        push(keyEvent(SDL_KEYDOWN, SDLK_a));
        push(typedEvent(SDL_QUIT));
    };
    app.run();
    EXPECT_EQ(app.frames, 1) << "no frame runs after the drain that set the quit flag";
    EXPECT_EQ(app.shutdowns, 2) << "onShutdown runs once per quit event";
    ASSERT_EQ(app.log.size(), 3u);
    EXPECT_EQ(app.log[1], "keydown 97") << "the key after the first quit is still dispatched";
}

TEST(BaseAppRun, AQuitRequestedBeforeTheLoopStillLetsOnePassRun) {
    ScriptedApp app;
    app.onFirstInit = [](ScriptedApp& a) { a.requestQuit(); };
    // Replaces the default script, which would request a quit itself; here only the request made
    // in onInit can end the loop.
    app.frameScript = [](ScriptedApp&) {};
    app.run();
    EXPECT_EQ(app.frames, 1) << "the quit flag is tested after the pass's event drain";
}

TEST(BaseAppRun, EventsReachTheirHooks) {
    ScriptedApp app;
    app.frameScript = [](ScriptedApp& a) {
        // The first frame queues the events and the second quits, so the drain between them has
        // delivered everything before the counts are checked.
        if (a.frames == 1) {
            push(keyEvent(SDL_KEYDOWN, SDLK_UP));
            push(keyEvent(SDL_KEYUP, SDLK_UP));
            SDL_Event motion = typedEvent(SDL_MOUSEMOTION);
            push(motion);
            SDL_Event button = typedEvent(SDL_MOUSEBUTTONDOWN);
            button.button.button = 1;
            push(button);
        } else {
            a.requestQuit();
        }
    };
    app.run();
    EXPECT_EQ(app.keyDowns, 1);
    EXPECT_EQ(app.keyUps, 1);
    EXPECT_EQ(app.mouseDowns, 1) << "a button press reaches onMouseDown";
    // At least one rather than exactly one, because the window system can queue events of its own.
    EXPECT_GE(app.otherEvents, 1) << "mouse motion reaches onEvent";
    EXPECT_EQ(app.cameraKeys[0], false) << "with the camera off, keys leave its states alone";
}

TEST(BaseAppRun, CaptionShowsTheFrameRateFromTheFirstSecondOn) {
    ScriptedApp app;
    app.setShowFps(true);
    app.setCaption("zapra test");
    std::string firstCaption;
    uint32_t start = 0;
    app.frameScript = [&](ScriptedApp& a) {
        if (a.frames == 1) {
            firstCaption = a.getCaption();
            // Timed from the first frame, so the wait does not include opening the window.
            start = SDL_GetTicks();
        }
        // 1300 ms leaves 300 ms beyond the first full second, when the rate first replaces the
        // caption.
        if (SDL_GetTicks() - start > 1300) a.requestQuit();
        SDL_Delay(5);
    };
    app.run();
    EXPECT_EQ(firstCaption, "zapra test") << "before the first second the configured caption shows";
    int shown = -1;
    // sscanf returns 1 only when the prefix matches and a number follows it; the assertion also
    // guards the comparisons below.
    ASSERT_EQ(std::sscanf(app.getCaption(), "FPS: %d", &shown), 1) << "caption: " << app.getCaption();
    EXPECT_EQ(shown, app.getFps());
    EXPECT_GT(shown, 0) << "frames were counted (how many depends on the machine's load)";
}

// A sleep only ever lasts at least as long as asked, so the cap gives a lower bound on the time
// the frames take whatever the machine's load.
TEST(BaseAppRun, AFrameCapSpacesTheFramesOut) {
    ScriptedApp app;
    app.setFrameCap(50);
    uint32_t start = 0, end = 0;
    app.frameScript = [&](ScriptedApp& a) {
        if (a.frames == 1) start = SDL_GetTicks();
        // Frames 1 to 11 span ten gaps. At 50 a second each gap is 20 ms, so 200 ms are due and
        // the check accepts 190.
        if (a.frames == 11) {
            end = SDL_GetTicks();
            a.requestQuit();
        }
    };
    app.run();
    EXPECT_GE(end - start, 10u * 20u - 10u) << "ten frames at 50 a second take 200 ms (less what the first frame took to start)";
}

TEST(BaseAppRun, ResizeToHeightZeroUsesHeightOneAndModeTwoLeavesIdentity) {
    ScriptedApp app;
    std::vector<double> orthoProjection, identityProjection;
    GLint viewport[4] = {};
    app.onFirstInit = [&](ScriptedApp& a) {
        // Height zero would make the width-to-height ratio a division by zero. This runs in
        // onInit, where the window's context already exists for the GL calls.
        a.onResize(320, 0);
        glGetIntegerv(GL_VIEWPORT, viewport);
        a.setProjectionMode(Orthographic);
        a.setOrtho(0, 20, 0, 20);
        orthoProjection = matrix(GL_PROJECTION_MATRIX);
        // A mode given as a plain number, for which the projection is expected to stay the
        // identity.
        a.setProjectionMode(2);
        identityProjection = matrix(GL_PROJECTION_MATRIX);
    };
    app.run();
    EXPECT_EQ(viewport[3], 1) << "a zero height becomes 1";
    EXPECT_EQ(app.getHeight(), 1);
    // An orthographic x scale is 2 / (right - left) = 2 / 20 = 0.1, and the offset is -(right +
    // left) / (right - left) = -20 / 20 = -1.
    EXPECT_NEAR(orthoProjection[0], 2.0 / 20.0, 1e-6) << "0..20 orthographic x scale";
    EXPECT_NEAR(orthoProjection[12], -1.0, 1e-6) << "0..20 orthographic x offset";
    // Multiples of 5 (0, 5, 10, 15) are the diagonal of a 4 by 4 matrix stored in 16 elements.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(identityProjection[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;
}

TEST(BaseAppSetters, CaptionFullscreenAndFlags) {
    ScriptedApp app;
    app.setCaption(nullptr);
    EXPECT_STREQ(app.getCaption(), " ") << "a null caption stores a blank";
    app.setCaption(std::string(400, 'c').c_str());
    EXPECT_EQ(std::strlen(app.getCaption()), 255u) << "a long caption is cut to 255 characters";
    EXPECT_EQ(app.getVideoFlags(), uint32_t(SDL_OPENGL));
    app.setFullscreen(true);
    EXPECT_EQ(app.getVideoFlags(), uint32_t(SDL_OPENGL | SDL_FULLSCREEN));
    // Leaving full screen must clear that one bit and keep SDL_OPENGL.
    app.setFullscreen(false);
    EXPECT_EQ(app.getVideoFlags(), uint32_t(SDL_OPENGL));
    app.addVideoFlags(SDL_RESIZABLE);
    EXPECT_EQ(app.getVideoFlags(), uint32_t(SDL_OPENGL | SDL_RESIZABLE));
}

TEST(BaseAppCamera, PressingAPartnerSwitchesAtOnceAndReleaseKeepsIt) {
    ScriptedApp app;
    // Down sets state 1. Up then sets state 0 and clears state 1, so the later release of down
    // finds nothing to undo and must not touch state 0.
    app.trackCameraKey(SDLK_DOWN, true);
    app.trackCameraKey(SDLK_UP, true);
    app.trackCameraKey(SDLK_DOWN, false);
    EXPECT_TRUE(app.cameraKeys[0]) << "forward stays held";
    EXPECT_FALSE(app.cameraKeys[1]) << "back was cleared by forward's press";
    app.trackCameraKey(SDLK_x, true);
    EXPECT_TRUE(app.cameraKeys[0]) << "an unbound key changes nothing";
}

// One held key: the yaw to start from, how many times the camera moves, and the position and
// angles expected afterwards. The position and pitch start at 0.
struct MoveCase {
    const char* name;
    SDLKey key;
    float yaw;
    int frames;
    float x, y, z, pitch, yawAfter;
};

// Each move is one unit or one degree. Forward follows (-sin yaw, -cos yaw) in x and z: yaw 0
// gives (0, -1) and yaw 90 gives (-1, 0). A full turn to the left ends at 360, so the yaw is not
// wrapped back to 0.
const MoveCase moveCases[] = {
    {"forward at yaw 0 goes to -z", SDLK_UP, 0, 1, 0, 0, -1, 0, 0},
    {"forward at yaw 90 goes to -x", SDLK_UP, 90, 1, -1, 0, 0, 0, 90},
    {"back at yaw 0 goes to +z", SDLK_DOWN, 0, 1, 0, 0, 1, 0, 0},
    {"left for 360 frames turns to 360", SDLK_LEFT, 0, 360, 0, 0, 0, 0, 360},
    {"right turns negative", SDLK_RIGHT, 0, 2, 0, 0, 0, 0, -2},
    {"page up rises", SDLK_PAGEUP, 0, 3, 0, 3, 0, 0, 0},
    {"page down sinks", SDLK_PAGEDOWN, 0, 1, 0, -1, 0, 0, 0},
    {"w lowers the pitch", SDLK_w, 0, 1, 0, 0, 0, -1, 0},
    {"s raises the pitch", SDLK_s, 0, 1, 0, 0, 0, 1, 0},
};

TEST(BaseAppCamera, MovesOneStepPerFrame) {
    for (const MoveCase& c : moveCases) {
        // A new application for each case, so no held key or position carries over from the one
        // before.
        ScriptedApp app;
        app.cam().yaw = c.yaw;
        app.trackCameraKey(c.key, true);
        for (int i = 0; i < c.frames; ++i)
            app.moveCamera();
        const Camera& cam = app.getCamera();
        EXPECT_NEAR(cam.x, c.x, 1e-4) << c.name;
        EXPECT_NEAR(cam.y, c.y, 1e-4) << c.name;
        EXPECT_NEAR(cam.z, c.z, 1e-4) << c.name;
        EXPECT_NEAR(cam.pitch, c.pitch, 1e-4) << c.name;
        EXPECT_NEAR(cam.yaw, c.yawAfter, 1e-3) << c.name;
    }
}

// Driver stand-ins: one without fog coordinates, one without multitexturing.
void* lookupWithoutFog(const char* name) {
    // Its address serves as a pointer that is not null; the tests compare such pointers and never
    // call through them.
    static int dummy;
    return std::strcmp(name, "glFogCoordfEXT") == 0 ? nullptr : &dummy;
}
void* lookupWithoutMultitexture(const char* name) {
    static int dummy;
    // Compares five characters, so every name starting with glFog is found and all others are
    // missing.
    return std::strncmp(name, "glFog", 5) == 0 ? &dummy : nullptr;
}
void* lookupNothing(const char*) {
    return nullptr;
}
// Finds every name, which leaves the extension list as the only thing that can fail.
void* lookupEverything(const char*) {
    static int dummy;
    return &dummy;
}

// Lists both names, so that in the tests using it the outcome depends on the lookup function
// alone.
const char* const bothExtensions = "GL_ARB_multitexture GL_EXT_fog_coord";

TEST(GlExtensionsDeathTest, MissingEntryPointsEndTheProgramWithTheirMessage) {
    // This style starts the test program afresh for each death test instead of only forking, which
    // suits a process where SDL or the driver may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The call runs in a child process, so its exit does not end the tests and pointers it fills
    // stay null here. The anchors require the message to be all that is written to standard error.
    EXPECT_EXIT(torva::initTorvaWith(lookupWithoutFog, bothExtensions), ::testing::ExitedWithCode(255),
                "^initTorva\\(\\) :: ERROR :: glFogCoordf not supported$");
    EXPECT_EXIT(torva::initTorvaWith(lookupWithoutMultitexture, bothExtensions),
                ::testing::ExitedWithCode(255),
                "^initTorva\\(\\) :: ERROR :: multitexturing not supported!$");
    // With both missing, multitexturing is the one reported, which fixes the order of the checks.
    EXPECT_EXIT(torva::initTorvaWith(lookupNothing, bothExtensions), ::testing::ExitedWithCode(255),
                "multitexturing not supported!");
}

// GLX returns an entry point for any name, so a driver without an extension still hands out
// its functions: the extension list decides.
struct ExtensionListCase {
    const char* name;
    // Null stands for having no list at all, as when no context is current.
    const char* extensions;
    // A pattern searched for anywhere in the standard error output, so part of the message is
    // enough.
    const char* message;
};

// The last two cases rule out a plain substring search: "GL_ARB_multitexture" occurs inside
// "GL_ARB_multitextureX" and "GL_EXT_fog_coord" inside "XGL_EXT_fog_coord", yet neither counts as
// listed.
const ExtensionListCase extensionListCases[] = {
    {"no list (no context)", nullptr, "multitexturing not supported!"},
    {"fog coordinates only", "GL_EXT_fog_coord GL_ARB_texture_env_combine", "multitexturing not supported!"},
    {"multitexturing only", "GL_ARB_multitexture GL_ARB_texture_env_combine", "glFogCoordf not supported"},
    {"a longer name is not it", "GL_ARB_multitextureX GL_EXT_fog_coord", "multitexturing not supported!"},
    {"a name inside another is not it", "GL_ARB_multitexture XGL_EXT_fog_coord", "glFogCoordf not supported"},
};

TEST(GlExtensionsDeathTest, EntryPointsWithoutTheirExtensionEndTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const ExtensionListCase& c : extensionListCases)
        EXPECT_EXIT(torva::initTorvaWith(lookupEverything, c.extensions), ::testing::ExitedWithCode(255),
                    c.message)
            << c.name;
}

TEST(GlExtensions, AReadyDriverListsBothExtensionsAnywhereInItsList) {
    // The names come in the opposite order to bothExtensions, with an unrelated one between, so
    // neither position nor adjacency may matter.
    torva::initTorvaWith(lookupEverything, "GL_EXT_fog_coord GL_ARB_foo GL_ARB_multitexture");
    EXPECT_NE(torva::glActiveTextureARB, nullptr);
    // Filled pointers are not fetched again, so they must be null for the next test to start with
    // a real lookup.
    torva::glActiveTextureARB = nullptr;
    torva::glMultiTexCoord2fARB = nullptr;
    torva::glFogCoordfEXT = nullptr;
    torva::glClientActiveTextureARB = nullptr;
}

TEST(GlExtensions, ASecondCallKeepsWhatTheFirstFetched) {
    torva::initTorvaWith(lookupEverything, bothExtensions);
    const auto first = torva::glActiveTextureARB;
    // A fresh lookup here would find nothing and end the program, so merely returning already
    // shows that the pointers were kept.
    torva::initTorvaWith(lookupNothing, bothExtensions);
    EXPECT_EQ(torva::glActiveTextureARB, first) << "a filled pointer is not looked up again";
    // Leave the real entry points for any later test in this program.
    torva::glActiveTextureARB = nullptr;
    torva::glMultiTexCoord2fARB = nullptr;
    torva::glFogCoordfEXT = nullptr;
    torva::glClientActiveTextureARB = nullptr;
}

} // namespace
