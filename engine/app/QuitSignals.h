#pragma once
// SIGINT (Ctrl+C) and SIGTERM as the application's quit request, at any moment of its life.
// SDL turns them into a quit event only while its event queue runs, and a signal that came
// while the window was opening was lost; installed before SDL starts, these handlers stay (SDL
// keeps a handler it finds) and the main loop asks for the quit at its next pass.
class QuitSignals {
public:
    static void install();  // call once, first thing in main
    static bool received(); // true once either signal has come
};
