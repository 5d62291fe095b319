#pragma once
// A red mark on the ground where a player was hit; fades as life falls from 1 to 0.
struct BloodMark {
    float x = 0, y = 0; // world units
    float size = 0;     // sets only how fast the mark fades
    float life = 1;     // 1 new, removed below 0
    float angle = 0;    // degrees, counter-clockwise
};
