#pragma once
// A millisecond clock on SDL's tick counter. Starts at 0, so a fresh Timer's first
// elapsedMs() is the time since SDL was initialised.
#include <cstdint>

class Timer {
public:
    using TickSource = uint32_t (*)(); // milliseconds, wrapping like SDL_GetTicks

    void reset();              // start = now
    int32_t elapsedMs() const; // now - start, milliseconds

    // Where every Timer reads the time: SDL_GetTicks unless replaced; null restores it. A
    // scripted clock lets animated materials draw the same frame on every run.
    static void setTickSource(TickSource source);

private:
    uint32_t start = 0;
};
