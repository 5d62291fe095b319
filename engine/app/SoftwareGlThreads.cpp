/*
 * Puts the smaller of the core count and four into the environment without replacing an existing
 * value; an unknown count leaves it untouched.
 */
#include "engine/app/SoftwareGlThreads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace torva {

void limitSoftwareGlThreads() {
    const unsigned most = 4;
    const unsigned cores = std::thread::hardware_concurrency(); // 0: unknown
    if (cores == 0) return;
    char count[16];
    std::snprintf(count, sizeof count, "%u", std::min(cores, most));
    setenv("LP_NUM_THREADS", count, 0);
}

} // namespace torva
