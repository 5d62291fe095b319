// The rasteriser thread count the engine asks of software GL, and the user's own that it keeps.
#include "engine/app/SoftwareGlThreads.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

TEST(SoftwareGlThreads, AtMostFourUnlessTheUserChoseACount) {
    // The old value is copied into `kept` because a later setenv or unsetenv may change the
    // storage getenv pointed to; afterwards `before` tells only whether the variable was set.
    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string kept = before ? before : "";
    unsetenv("LP_NUM_THREADS");
    torva::limitSoftwareGlThreads();
    const unsigned cores = std::thread::hardware_concurrency();
    const char* asked = std::getenv("LP_NUM_THREADS");
    // hardware_concurrency may return 0 when the count is unknown, and then the test expects
    // nothing of the request.
    if (cores > 0) {
        ASSERT_NE(asked, nullptr) << "a count is asked for";
        EXPECT_EQ(std::stoul(asked), std::min(cores, 4u)) << "four, or one a core on fewer";
    }
    setenv("LP_NUM_THREADS", "7", 1);
    torva::limitSoftwareGlThreads();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7") << "the user's count stays";
    if (before)
        setenv("LP_NUM_THREADS", kept.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}
