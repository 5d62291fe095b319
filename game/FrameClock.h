#pragma once
// The game's frame timer on a monotonic high-resolution counter (std::chrono::steady_clock,
// in nanoseconds). The frequency is queried once per process, by the first clock built.
#include <cstdint>

class FrameClock {
public:
    FrameClock();
    virtual ~FrameClock() = default;

    static int64_t frequency(); // counter ticks per second; 0 before the first FrameClock
    static int64_t now();       // the counter's current value

    void start(); // lastCount = now
    double lap(); // seconds since the last start or lap; restarts the lap

private:
    int64_t lastCount = 0;
};
