#include "engine/app/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace {

// a * b / c rounded to the nearest whole number, without overflow for any int sizes.
int scaled(int a, int b, int c) {
    return int((int64_t(a) * b + c / 2) / c);
}

} // namespace

Letterbox Letterbox::fit(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    pictureWidth = std::max(pictureWidth, 1);
    pictureHeight = std::max(pictureHeight, 1);
    Letterbox box;
    // The window is narrower than the picture: full width, bars above and below; else full height.
    if (int64_t(windowWidth) * pictureHeight <= int64_t(windowHeight) * pictureWidth) {
        box.width = windowWidth;
        box.height = std::clamp(scaled(windowWidth, pictureHeight, pictureWidth), 1, windowHeight);
    } else {
        box.height = windowHeight;
        box.width = std::clamp(scaled(windowHeight, pictureWidth, pictureHeight), 1, windowWidth);
    }
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}
