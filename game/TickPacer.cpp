#include "game/TickPacer.h"

#include <algorithm>
#include <cmath>

int TickPacer::ticksFor(double seconds) {
    carried += std::clamp(seconds, 0.0, maxFrameSeconds);
    // A frame of exactly n ticks (0.05 s at 1/120 s) gives n, whatever the rounding of the sum.
    const int ticks = int(std::floor(carried / tickSeconds + 1e-6));
    carried = std::max(0.0, carried - ticks * tickSeconds);
    return ticks;
}
