#pragma once
// The relay's time in seconds, from an arbitrary fixed start (a steady clock).
#include <chrono>

inline double relayNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
