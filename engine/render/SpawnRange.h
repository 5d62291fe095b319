#pragma once
// Where and how particles are born: in a box of edge maxRadius whose lowest corner is the
// centre, with velocity and acceleration drawn per axis between their minimum and maximum.
#include "engine/render/Float3.h"

struct SpawnRange {
    Float3 center;
    Float3 maxVel, minVel; // world units per 1/100 s
    Float3 maxAcc, minAcc; // world units per (1/100 s)^2
    float maxRadius = 0;   // world units; 0 puts every birth exactly at the centre
};
