/*
 * Checks that the frame clock ticks in nanoseconds while lap() returns seconds, with 1 ms of slack
 * below the 30 ms slept.
 */
#include "game/FrameClock.h"

#include <gtest/gtest.h>
#include <thread>

TEST(FrameClock, CountsNanosecondsAndMeasuresALap) {
    FrameClock clock;
    EXPECT_EQ(FrameClock::frequency(), 1000000000) << "the counter ticks in nanoseconds";
    clock.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double first = clock.lap();
    EXPECT_GE(first, 0.029) << "a lap covers the time slept";
    EXPECT_LT(first, 1.0);
    EXPECT_LT(clock.lap(), first) << "lap restarts the measurement";
}
