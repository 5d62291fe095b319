#pragma once
// One of the effects manager's emitter slots: a particle system with its show and die state.
#include "engine/render/ParticleSystem.h"

#include <memory>

struct EmitterSlot {
    bool used = false;                      // holds a system
    bool active = false;                    // drawn
    bool dying = false;                     // timer counts down
    float timer = 0;                        // seconds left while dying
    std::unique_ptr<ParticleSystem> system; // present while used
};
