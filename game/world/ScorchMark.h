#pragma once
// A dark mark on the ground where something exploded; fades as life falls from 1 to 0.
struct ScorchMark {
    float x = 0, y = 0; // world units
    float size = 0;     // sets only how fast the mark fades
    float life = 1;     // 1 new, removed below 0
};
