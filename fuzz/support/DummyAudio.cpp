/*
 * Selects SDL's dummy driver before the mixer opens, replacing any driver already set in the
 * environment.
 */
#include "support/DummyAudio.h"

#include "game/audio/SoundDevice.h"

#include <cstdio>
#include <cstdlib>

void DummyAudio::open() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!SoundDevice::open(44100, 32)) {
        std::fprintf(stderr, "fuzz: no audio: %s\n", SoundDevice::errorText());
        std::abort();
    }
}
