/*
 * Turns differences between steady clock readings into seconds; start() must come before the first
 * lap(), which otherwise measures from count zero.
 */
#include "game/FrameClock.h"

#include <chrono>

namespace {
int64_t counterFrequency = 0;
}

FrameClock::FrameClock() {
    if (counterFrequency == 0) counterFrequency = 1000000000; // now() counts nanoseconds
}

int64_t FrameClock::frequency() {
    return counterFrequency;
}

int64_t FrameClock::now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameClock::start() {
    lastCount = now();
}

double FrameClock::lap() {
    const int64_t count = now();
    const double seconds = double(count - lastCount) / double(counterFrequency);
    // Reusing the count read above leaves no time uncounted between laps.
    lastCount = count;
    return seconds;
}
