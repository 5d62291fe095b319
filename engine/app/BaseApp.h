#pragma once
// The application shell: owns the window, the GL context settings, the projection, the frame
// counter, a free-look camera and the main loop. An application derives from it, overrides the
// hooks, is configured through the setters and calls run(), which returns when it quits.
#include "engine/app/Camera.h"
#include "engine/app/Letterbox.h"

#include <SDL.h>
#include <cstdint>
#include <string>

enum ProjectionMode { Orthographic = 0, Perspective = 1 };

class BaseApp {
public:
    BaseApp();
    virtual ~BaseApp() = default;

    // The picture's size: the window's before run(), and the proportions it keeps in full screen.
    void setSize(int width, int height);
    void setBitsPerPixel(int bpp); // only matters before run()
    void setShowFps(bool on);      // "FPS: %d" in the caption once per second
    // Frames a second the loop draws at most, sleeping out the rest of each frame's share; 0 (the
    // default): as many as the machine allows. The browser paces its own frames and ignores it.
    void setFrameCap(int framesPerSecond);
    void setCameraSpeed(float step); // world units (or degrees) per frame
    void setCameraEnabled(bool on);
    void addVideoFlags(uint32_t flags);
    void setFullscreen(bool on);       // before run(); switchFullscreen while it runs
    void setCaption(const char* text); // null stores " "; cut at 255 characters
    // Where a failure to start SDL or open the window is written (its folder is made when
    // missing); BaseApp_ERROR.txt in the working directory until set.
    void setErrorFile(const std::string& path);
    void setPerspective(float fovY, float zNear, float zFar);
    void setOrtho(float left, float right, float bottom, float top);
    void setProjectionMode(int mode); // ProjectionMode; others leave the identity
    // In the browser, where the loop runs on animation frames, which a hidden or throttled tab
    // stops: on, passes go on from a timer instead, as often as the browser lets it fire (in a
    // background tab about once a second); off (the default), the loop waits for the tab, as a
    // page's animation does. The desktop loop never waits.
    void setRunsWhenHidden(bool on) { runsWhenHidden = on; }

    // Opens the window, checks the GL extensions (exits on failure), applies the GL defaults,
    // calls onInit, then loops until a quit is requested. Calls SDL_Quit before returning.
    void run();
    // onShutdown, then the loop ends after the current pass's event drain.
    void requestQuit();

    // While the window is open: full screen at the screen's size (the desktop's, as found when
    // SDL started), the picture letterboxed in it; or back to a window of the picture's size. The
    // GL context stays, with every texture and display list (SDL 1.2 on X11 resizes the same
    // window). False when SDL refuses the mode: nothing changes, and videoError() says why.
    bool switchFullscreen(bool on);
    bool isFullscreen() const { return (videoFlags & SDL_FULLSCREEN) != 0; }
    const char* videoError() const { return videoFailure; } // SDL's words for the last refusal

    const Camera& getCamera() const { return camera; }
    const char* getCaption() const { return caption; }
    int getFps() const { return fps; }
    int getWidth() const { return width; } // the picture's size, pixels
    int getHeight() const { return height; }
    int getWindowWidth() const { return clientWidth; } // the window's (the screen's in full screen)
    int getWindowHeight() const { return clientHeight; }
    // Where the picture is drawn in the window: the viewport, the whole window unless full screen
    // gives it other proportions. Pixel readers read this rectangle.
    const Letterbox& pictureArea() const { return pictureBox; }
    uint32_t getVideoFlags() const { return videoFlags; }
    bool isQuitRequested() const { return quitRequested; }

protected:
    virtual void onPreVideo() {} // after SDL_Init, before the video mode
    virtual void onInit() {}     // once, after all GL set-up
    virtual void onShutdown() {} // on a quit request, before the flag is set
    virtual void onKeyDown(const SDL_keysym& key) { (void)key; }
    virtual void onKeyUp(const SDL_keysym& key) { (void)key; }
    virtual void onMouseDown(uint8_t button, uint16_t x, uint16_t y) { (void)button, (void)x, (void)y; }
    virtual void onMouseUp(uint8_t button, uint16_t x, uint16_t y) { (void)button, (void)x, (void)y; }
    virtual void onResize(int newWidth, int newHeight);           // viewport and projection
    virtual void onEvent(const SDL_Event& event) { (void)event; } // every event no other hook takes
    virtual void onFrame() = 0;

    // Pieces of run(), callable on their own so the loop can be driven by tests.
    // openWindow starts SDL (asking a busy display again a few times), then the video mode;
    // a failure is written to BaseApp_ERROR.txt and, with SDL's reason, to standard error.
    void openWindow();
    bool sizeFitsAWindow() const; // 1 to 16384 pixels a side; otherwise sets SDL's error
    // The video mode with these flags (full screen at the screen's size, else the picture's);
    // false when SDL refuses it. On success the window's size and the flags are the new ones.
    bool setVideoMode(uint32_t flags);
    bool openInsteadAsAWindow(); // after a refused full screen at start-up, says so on standard error
    void rememberScreenSize();
    void applyViewport();   // the picture's letterbox in the window, scissored when there are bars
    void clearBars() const; // paints the bars black: nothing else draws there
    void applyGlDefaults();
    void mainLoop();
    // One pass of the loop: camera, frame, swap, frame count, event drain, and a quit request
    // when SIGINT or SIGTERM has come (QuitSignals).
    void runPass();
#ifdef __EMSCRIPTEN__
    static void runBrowserPass(void* app); // runPass, called by the browser once per frame
    // A timer's call: a pass when animation frames have stopped coming and passes should go on.
    static void keepPassesGoing(void* app);
    long keepAliveTimer = 0;
    uint32_t lastPassAt = 0; // SDL_GetTicks() of the last browser pass
#endif
    bool runsWhenHidden = false;
    void dispatchEvent(const SDL_Event& event);
    void countFrame();
    void waitForFrameCap();
    void trackCameraKey(SDLKey key, bool pressed);
    void moveCamera();

    Camera camera;
    bool quitRequested = false;
    int width = 640, height = 480;             // the picture's
    int clientWidth = 640, clientHeight = 480; // the window's client area
    int desktopWidth = 0, desktopHeight = 0;   // the desktop's when SDL started; 0 unknown
    Letterbox pictureBox;
    char videoFailure[256] = "";
    int bitsPerPixel = 32;
    bool windowOpen = false;
    bool showFps = false;
    uint32_t videoFlags = SDL_OPENGL;
    float fovY = 45.0f, zNear = 0.1f, zFar = 10000.0f;
    float orthoLeft = 0.0f, orthoRight = 1.0f, orthoTop = 1.0f, orthoBottom = 0.0f;
    int projectionMode = Perspective;
    char caption[256];
    float cameraSpeed = 1.0f;
    bool cameraEnabled = false;
    std::string errorFile = "BaseApp_ERROR.txt";

    // Held-key flags of the camera; a pair's press clears its partner.
    enum CameraKey { Forward, Back, TurnLeft, TurnRight, Rise, Sink, PitchMinus, PitchPlus, CameraKeyCount };
    bool cameraKeys[CameraKeyCount] = {};

    int framesThisSecond = 0;
    int fps = 0;
    uint32_t lastFpsTick = 0; // SDL_GetTicks of the last frame-rate update, ms
    double frameCapMs = 0;    // each frame's share of a second under the cap, ms; 0 no cap
    double nextFrameAtMs = 0; // SDL_GetTicks at which the next frame may start, ms
};
