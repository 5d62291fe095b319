#pragma once
// A screenshot of a whole private display as 8-bit RGB, also kept as a PNG for a person to see.
#include "support/PrivateDisplay.h"

#include <functional>
#include <string>
#include <vector>

class ScreenCapture {
public:
    // Saves the display into pngPath (folders made as needed) and reads its pixels back.
    ScreenCapture(const PrivateDisplay& display, const std::string& pngPath);

    // Captures again and again until ready(capture) says yes, and returns that capture; after
    // timeoutMs the last capture is returned as it is. Play runs slower than the wall clock on a
    // loaded machine, so tests wait on what the screen shows instead of waiting a fixed time.
    static ScreenCapture once(const PrivateDisplay& display, const std::string& pngPath,
                              const std::function<bool(const ScreenCapture&)>& ready, int timeoutMs);
    bool valid() const { return width > 0 && bytes.size() == size_t(width) * size_t(height) * 3; }

    // Pixels in the rectangle (screen coordinates, y down, end exclusive) for which test says yes.
    template <typename Test> int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &bytes[(size_t(y) * width + x) * 3];
                if (test(p[0], p[1], p[2])) ++n;
            }
        return n;
    }

    // How many pixels differ from other's; every pixel when the sizes differ.
    int pixelsDifferingFrom(const ScreenCapture& other) const;

private:
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
};
