// The desktop icons: the title logo, cropped to what it shows, centred on a transparent square
// and shrunk to each size that desktops ask for. Icon themes expect straight alpha.
#include "generators.h"
#include "visuals/ContactSheet.h"
#include "visuals/Paint.h"
#include "visuals/Pictures.h"

#include <algorithm>

namespace {

const int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The smallest square, centred on the pixels that have alpha, holding all of them.
Image squareAroundContent(const Image& img) {
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.get(x, y).a > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int side = std::max(right - left, bottom - top) + 1;
    const int fromX = (left + right + 1 - side) / 2, fromY = (top + bottom + 1 - side) / 2;
    Image square(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            square.set(x, y, img.get(fromX + x, fromY + y));
    return square;
}

void unpremultiply(Image& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Rgba p = img.get(x, y);
            if (p.a == 0) continue;
            auto divide = [&](uint8_t v) { return uint8_t(std::min(255, (v * 255 + p.a / 2) / p.a)); };
            img.set(x, y, {divide(p.r), divide(p.g), divide(p.b), p.a});
        }
}

} // namespace

void generateIcons(const GenContext& ctx) {
    ContactSheet sheet;
    const Image square = squareAroundContent(logo()); // premultiplied, so it shrinks without fringes
    for (int size : iconSizes) {
        Image icon = resized(square, size, size);
        unpremultiply(icon);
        savePicture(ctx.dataDir, "icons/zapra-" + std::to_string(size) + ".png", icon, Alpha::Straight,
                    sheet);
    }
    sheet.write(ctx.previewDir + "/icons.png");
}
