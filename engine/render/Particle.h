#pragma once
// One particle of a ParticleSystem. Positions are in the frame the system is drawn in.
#include "engine/render/Float3.h"

struct Particle {
    float life = 0;            // alive while above 0; drawn while strictly between 0 and 1
    float size = 0;            // half the edge of its billboard, world units
    Float3 acceleration;       // world units per (1/100 s)^2
    Float3 velocity;           // world units per 1/100 s
    Float3 position;           // world units
    float startColour[4] = {}; // r, g, b, a given at birth
    float colour[4] = {};      // r, g, b, a now; not clamped (GL clamps when drawing)
};
