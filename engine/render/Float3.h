#pragma once
// Three floats along x, y and z: a position, a velocity, an acceleration or a per-axis rate.
struct Float3 {
    float x = 0, y = 0, z = 0;
};
