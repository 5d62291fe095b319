#pragma once
// The shared colours of the game's look: bright cartoon tones with one dark ink for outlines.
#include "visuals/Paint.h"

namespace palette {
const Color ink = rgb(0x1B1F2A);
const Color white = rgb(0xFFFFFF);
const Color blue = rgb(0x2F7BFF), blueLight = rgb(0x9CCBFF), blueDark = rgb(0x133A8C);
const Color red = rgb(0xF23A2E), redLight = rgb(0xFFA08F), redDark = rgb(0x86160F);
const Color gold = rgb(0xFFC928), goldDark = rgb(0xC77A00);
const Color olive = rgb(0x6E8B2A), oliveDark = rgb(0x3F5316);
} // namespace palette
