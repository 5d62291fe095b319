/*
 * Measures from each Timer's own start on one shared tick source.
 */
#include "engine/resources/Timer.h"

#include <SDL.h>

namespace {

Timer::TickSource tickSource = SDL_GetTicks;

} // namespace

void Timer::reset() {
    start = tickSource();
}

int32_t Timer::elapsedMs() const {
    // Unsigned subtraction survives a wrap: 0x10 - 0xFFFFFFF0 gives 32.
    return int32_t(tickSource() - start);
}

void Timer::setTickSource(TickSource source) {
    tickSource = source ? source : SDL_GetTicks;
}
