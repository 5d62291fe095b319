#pragma once
// A red, green, blue colour, each component 0 to 1.

struct Colour {
    float r, g, b;
};

inline bool operator==(const Colour& a, const Colour& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The colours of every box the GUI draws: panels, boxed labels and menu backgrounds.
constexpr Colour boxOutline{0.2f, 0.3f, 0.2f};
constexpr Colour boxFill{0.2f, 0.5f, 0.2f};
