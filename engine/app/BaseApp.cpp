#include "engine/app/BaseApp.h"

#include "engine/app/GlExtensions.h"
#include "engine/app/QuitSignals.h"
#include "engine/app/SoftwareGlThreads.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>
#endif

namespace {

const double degToRad = 3.14159265358979323846 / 180.0;

// An X server drops connections while it resets after its last client has left, and a display
// that is still starting does not answer yet: SDL is started again a few times.
const int displayAttempts = 8;
const uint32_t displayRetryMs = 250;
// Larger windows than this no display offers; asking X for one can exhaust its memory.
const int maxWindowSide = 16384;
#ifdef __EMSCRIPTEN__
// The browser's animation frames count as stopped after this long without a pass; the timer that
// then takes over looks this often.
const uint32_t framesStoppedMs = 200;
const double keepAliveMs = 100;
#endif

// Only SDL's X11 driver opens OpenGL windows here. Without it SDL would fall back to a text
// console driver (taking over the terminal) whose window then fails, so a refused display
// fails SDL's start instead, unless another driver is asked for by name.
bool startSdl() {
    setenv("SDL_VIDEODRIVER", "x11", 0);
    torva::limitSoftwareGlThreads();
    const char* display = std::getenv("DISPLAY");
    const int attempts = display && *display ? displayAttempts : 1;
    for (int attempt = 1;; ++attempt) {
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) == 0) return true;
        if (attempt == attempts) break;
        SDL_Delay(displayRetryMs);
    }
    // SDL's own words name no display; say which one failed.
    if (std::strcmp(std::getenv("SDL_VIDEODRIVER"), "x11") == 0) {
        char reason[256];
        if (display && *display)
            std::snprintf(reason, sizeof reason, "%s (the X display %s did not answer)", SDL_GetError(),
                          display);
        else
            std::snprintf(reason, sizeof reason, "%s (DISPLAY names no X display)", SDL_GetError());
        SDL_SetError("%s", reason);
    }
    return false;
}

void writeWindowError(const std::string& path) {
    std::error_code ignored; // a folder that cannot be made fails the open below
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    FILE* file = std::fopen(path.c_str(), "wt");
    if (!file) return;
    std::fprintf(file, "SDL pencereyi acamadi!\n");
    std::fclose(file);
}

} // namespace

BaseApp::BaseApp() {
    std::strcpy(caption, "torva window");
}

void BaseApp::setSize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
}

void BaseApp::setErrorFile(const std::string& path) {
    errorFile = path;
}
void BaseApp::setBitsPerPixel(int bpp) {
    bitsPerPixel = bpp;
}
void BaseApp::setShowFps(bool on) {
    showFps = on;
}
void BaseApp::setCameraSpeed(float step) {
    cameraSpeed = step;
}
void BaseApp::setCameraEnabled(bool on) {
    cameraEnabled = on;
}
void BaseApp::addVideoFlags(uint32_t flags) {
    videoFlags |= flags;
}

void BaseApp::setFullscreen(bool on) {
    if (on)
        videoFlags |= SDL_FULLSCREEN;
    else
        videoFlags &= ~uint32_t(SDL_FULLSCREEN);
}

void BaseApp::setCaption(const char* text) {
    std::snprintf(caption, sizeof caption, "%s", text ? text : " ");
    if (windowOpen) SDL_WM_SetCaption(caption, nullptr);
}

void BaseApp::setPerspective(float newFovY, float newNear, float newFar) {
    fovY = newFovY;
    zNear = newNear;
    zFar = newFar;
    onResize(width, height);
}

void BaseApp::setOrtho(float left, float right, float bottom, float top) {
    orthoLeft = left;
    orthoRight = right;
    orthoBottom = bottom;
    orthoTop = top;
    onResize(width, height);
}

void BaseApp::setProjectionMode(int mode) {
    projectionMode = mode;
    onResize(width, height);
}

void BaseApp::run() {
    openWindow();
    torva::initTorva(true);
    applyGlDefaults();
    onInit();
    mainLoop();
}

void BaseApp::requestQuit() {
    onShutdown();
    quitRequested = true;
}

// Without SDL started the video mode is not asked for: SDL would start itself there, after
// onPreVideo, and the window would lack what onPreVideo requested (the stencil buffer). So a
// window that did not open is always the window failure in the error file; standard error
// says why, in SDL's own words. A full screen that SDL refuses opens as a window instead.
void BaseApp::openWindow() {
    const bool started = startSdl();
    char reason[256];
    std::snprintf(reason, sizeof reason, "%s", SDL_GetError()); // later calls may clear it
    if (started) rememberScreenSize();
    onPreVideo();
    const bool opened = started && sizeFitsAWindow() && (setVideoMode(videoFlags) || openInsteadAsAWindow());
    if (started && !opened) std::snprintf(reason, sizeof reason, "%s", SDL_GetError());
    SDL_WM_SetCaption(caption, nullptr);
    if (!opened) {
        std::fprintf(stderr, "%s %s\n", started ? "SDL pencereyi acamadi!" : "SDL baslatiminda hata!",
                     reason);
        writeWindowError(errorFile);
    }
    windowOpen = true;
}

// Before the first video mode SDL reports the desktop's own size.
void BaseApp::rememberScreenSize() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) return;
    desktopWidth = info->current_w;
    desktopHeight = info->current_h;
}

bool BaseApp::openInsteadAsAWindow() {
    if (!isFullscreen()) return false;
    std::fprintf(stderr, "Full screen refused (%s): the window opens instead\n", videoFailure);
    return setVideoMode(videoFlags & ~uint32_t(SDL_FULLSCREEN));
}

bool BaseApp::setVideoMode(uint32_t flags) {
    const bool full = (flags & SDL_FULLSCREEN) != 0 && desktopWidth > 0 && desktopHeight > 0;
    const SDL_Surface* surface =
        SDL_SetVideoMode(full ? desktopWidth : width, full ? desktopHeight : height, bitsPerPixel, flags);
    if (!surface) {
        std::snprintf(videoFailure, sizeof videoFailure, "%s", SDL_GetError());
        return false;
    }
    videoFlags = flags;
    clientWidth = surface->w;
    clientHeight = surface->h;
    return true;
}

bool BaseApp::switchFullscreen(bool on) {
#ifdef __EMSCRIPTEN__
    // The page is the window: the browser's own full screen serves.
    (void)on;
    std::snprintf(videoFailure, sizeof videoFailure, "the browser's own full screen key serves (F11)");
    return false;
#else
    if (!SDL_GetVideoSurface()) {
        std::snprintf(videoFailure, sizeof videoFailure, "no window is open");
        return false;
    }
    if (on == isFullscreen()) return true;
    const uint32_t flags = on ? videoFlags | SDL_FULLSCREEN : videoFlags & ~uint32_t(SDL_FULLSCREEN);
    const bool switched = setVideoMode(flags);
    if (!switched) {
        // SDL may have let go of the old mode on its way to the refusal: ask for it again.
        char refusal[sizeof videoFailure];
        std::memcpy(refusal, videoFailure, sizeof refusal);
        setVideoMode(videoFlags);
        std::memcpy(videoFailure, refusal, sizeof refusal);
    }
    onResize(width, height);
    return switched;
#endif
}

bool BaseApp::sizeFitsAWindow() const {
    if (width >= 1 && height >= 1 && width <= maxWindowSide && height <= maxWindowSide) return true;
    SDL_SetError("window size %d x %d is outside 1 to %d pixels a side", width, height, maxWindowSide);
    return false;
}

void BaseApp::applyGlDefaults() {
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_NORMALIZE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glClearColor(0, 0, 0, 0);
    glDisable(GL_TEXTURE_2D);
#ifndef __EMSCRIPTEN__ // WebGL knows no such hint and says so on the console
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
#endif
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    onResize(width, height);
}

// Before the window exists there is no context: the values are only stored, and
// applyGlDefaults applies them once it does. In a window the picture is the window's size; in
// full screen it keeps its size, and with it its proportions, letterboxed in the screen.
void BaseApp::onResize(int newWidth, int newHeight) {
    if (newHeight == 0) newHeight = 1;
    width = newWidth;
    height = newHeight;
    if (!isFullscreen()) {
        clientWidth = width;
        clientHeight = height;
    }
    if (!windowOpen) return;
    applyViewport();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (projectionMode == Perspective)
        gluPerspective(fovY, double(float(width) / float(height)), zNear, zFar);
    else if (projectionMode == Orthographic)
        gluOrtho2D(orthoLeft, orthoRight, orthoBottom, orthoTop);
    glMatrixMode(GL_MODELVIEW);
}

// The scissor box keeps whatever ignores the viewport (clears, blits, wide lines) off the bars.
void BaseApp::applyViewport() {
    pictureBox = Letterbox::fit(clientWidth, clientHeight, width, height);
    glViewport(pictureBox.x, pictureBox.y, pictureBox.width, pictureBox.height);
    if (pictureBox.fills(clientWidth, clientHeight)) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glScissor(pictureBox.x, pictureBox.y, pictureBox.width, pictureBox.height);
    glEnable(GL_SCISSOR_TEST);
}

// Each bar is cleared through its own scissor box; the application's clear colour and scissor
// come back as they were.
void BaseApp::clearBars() const {
    if (pictureBox.fills(clientWidth, clientHeight)) return;
    const int right = pictureBox.x + pictureBox.width, top = pictureBox.y + pictureBox.height;
    const Letterbox bars[4] = {
        {0, 0, pictureBox.x, clientHeight},
        {right, 0, clientWidth - right, clientHeight},
        {0, 0, clientWidth, pictureBox.y},
        {0, top, clientWidth, clientHeight - top},
    };
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glClearColor(0, 0, 0, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    for (const Letterbox& bar : bars) {
        if (bar.width <= 0 || bar.height <= 0) continue;
        glScissor(bar.x, bar.y, bar.width, bar.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glPopAttrib();
}

// The quit request is tested after the event drain, so one pass always runs (even when onInit
// asked to quit).
void BaseApp::mainLoop() {
    lastFpsTick = SDL_GetTicks();
    nextFrameAtMs = lastFpsTick;
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one pass per animation frame, and this call never returns
    // (the program's stack, with the application on it, stays as it is).
    keepAliveTimer = emscripten_set_interval(keepPassesGoing, keepAliveMs, this);
    emscripten_set_main_loop_arg(runBrowserPass, this, 0, 1);
#else
    do
        runPass();
    while (!quitRequested);
    SDL_Quit();
#endif
}

void BaseApp::setFrameCap(int framesPerSecond) {
#ifndef __EMSCRIPTEN__
    frameCapMs = framesPerSecond > 0 ? 1000.0 / framesPerSecond : 0;
#else
    (void)framesPerSecond;
#endif
}

// A frame that ran late starts the count again from now: frames are never drawn in a rush to
// catch up.
void BaseApp::waitForFrameCap() {
    if (frameCapMs <= 0) return;
    const double now = SDL_GetTicks();
    nextFrameAtMs += frameCapMs;
    if (nextFrameAtMs > now)
        SDL_Delay(uint32_t(std::ceil(nextFrameAtMs - now)));
    else
        nextFrameAtMs = now;
}

void BaseApp::runPass() {
    if (cameraEnabled) moveCamera();
    clearBars();
    onFrame();
    SDL_GL_SwapBuffers();
    countFrame();
    waitForFrameCap();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        dispatchEvent(event);
    if (QuitSignals::received() && !quitRequested) requestQuit();
}

#ifdef __EMSCRIPTEN__
void BaseApp::runBrowserPass(void* app) {
    BaseApp* self = static_cast<BaseApp*>(app);
    self->lastPassAt = SDL_GetTicks();
    self->runPass();
    if (!self->quitRequested) return;
    emscripten_clear_interval(self->keepAliveTimer);
    emscripten_cancel_main_loop();
    SDL_Quit();
}

void BaseApp::keepPassesGoing(void* app) {
    BaseApp* self = static_cast<BaseApp*>(app);
    if (self->runsWhenHidden && SDL_GetTicks() - self->lastPassAt >= framesStoppedMs) runBrowserPass(app);
}
#endif

void BaseApp::countFrame() {
    framesThisSecond += 1;
    uint32_t now = SDL_GetTicks();
    if (now - lastFpsTick < 1000) return;
    lastFpsTick = now;
    fps = framesThisSecond;
    framesThisSecond = 0;
    if (showFps) {
        char text[32];
        std::snprintf(text, sizeof text, "FPS: %d", fps);
        setCaption(text);
    }
}

void BaseApp::dispatchEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        onKeyDown(event.key.keysym);
        if (cameraEnabled) trackCameraKey(event.key.keysym.sym, true);
        break;
    case SDL_KEYUP:
        onKeyUp(event.key.keysym);
        if (cameraEnabled) trackCameraKey(event.key.keysym.sym, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        onMouseDown(event.button.button, event.button.x, event.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        onMouseUp(event.button.button, event.button.x, event.button.y);
        break;
    case SDL_QUIT:
        requestQuit();
        break;
    case SDL_VIDEORESIZE:
        onResize(event.resize.w, event.resize.h);
        break;
    default:
        onEvent(event);
        break;
    }
}

void BaseApp::trackCameraKey(SDLKey key, bool pressed) {
    struct Binding {
        SDLKey key;
        CameraKey state, partner;
    };
    static const Binding bindings[] = {
        {SDLK_UP, Forward, Back},          {SDLK_DOWN, Back, Forward},      {SDLK_LEFT, TurnLeft, TurnRight},
        {SDLK_RIGHT, TurnRight, TurnLeft}, {SDLK_PAGEUP, Rise, Sink},       {SDLK_PAGEDOWN, Sink, Rise},
        {SDLK_w, PitchMinus, PitchPlus},   {SDLK_s, PitchPlus, PitchMinus},
    };
    for (const Binding& b : bindings) {
        if (b.key != key) continue;
        cameraKeys[b.state] = pressed;
        if (pressed) cameraKeys[b.partner] = false;
        return;
    }
}

void BaseApp::moveCamera() {
    const float s = cameraSpeed;
    const double yaw = camera.yaw * degToRad;
    if (cameraKeys[Forward]) {
        camera.x -= float(std::sin(yaw) * s);
        camera.z -= float(std::cos(yaw) * s);
    } else if (cameraKeys[Back]) {
        camera.x += float(std::sin(yaw) * s);
        camera.z += float(std::cos(yaw) * s);
    }
    if (cameraKeys[TurnLeft])
        camera.yaw += s;
    else if (cameraKeys[TurnRight])
        camera.yaw -= s;
    if (cameraKeys[Rise])
        camera.y += s;
    else if (cameraKeys[Sink])
        camera.y -= s;
    if (cameraKeys[PitchMinus])
        camera.pitch -= s;
    else if (cameraKeys[PitchPlus])
        camera.pitch += s;
}
