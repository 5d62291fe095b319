#pragma once
// One animation of an MD2 model: a run of consecutive key frames. It keeps its own place
// (current, next), so an animation selected again resumes where it was left.
#include <cstdint>

struct Md2Animation {
    static const int nameSize = 16;

    int32_t first = 0;        // frame (part) index of its first frame
    int32_t last = 0;         // frame index of its last frame, >= first
    int32_t current = 0;      // the frame shown now, first..last
    int32_t next = 0;         // the frame blended towards, first..last
    char name[nameSize] = {}; // the frame names up to their first digit
};
