#pragma once
// A millisecond clock on SDL's tick counter. Starts at 0, so a fresh Timer's first
// elapsedMs() is the time since SDL was initialised.
#include <cstdint>

class Timer {
public:
    void reset();                // start = now
    int32_t elapsedMs() const;   // now - start, milliseconds

private:
    uint32_t start = 0;
};
