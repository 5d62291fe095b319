#include "engine/resources/Timer.h"

#include <SDL.h>

void Timer::reset() { start = SDL_GetTicks(); }

int32_t Timer::elapsedMs() const { return int32_t(SDL_GetTicks() - start); }
