#pragma once
// Loaders that upload textures need a current OpenGL context. One small SDL window (on the
// virtual display the fuzz run starts) gives it to the whole process.
class HiddenWindow {
public:
    // Opens the window on first use and checks the extensions, as the game does; aborts when no
    // context can be made (is DISPLAY set?).
    static void ensureOpen();
};
