/*
 * Runs ImageMagick's tools in turn to save the display as a PNG, measure it and unpack it into a
 * temporary raw file, whose bytes are kept for comparing.
 */
#include "support/ScreenCapture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

ScreenCapture::ScreenCapture(const PrivateDisplay& display, const std::string& pngPath) {
    std::filesystem::create_directories(std::filesystem::path(pngPath).parent_path());
    const std::string rgb = pngPath + ".rgb";
    display.run("import -window root " + pngPath);
    // If identify prints nothing, both sizes stay 0 and valid() is false.
    std::istringstream size(commandOutput("identify -format '%w %h' " + pngPath));
    size >> width >> height;
    // Eight bits a channel gives three bytes per pixel without a header: 1024 x 768 makes 2359296
    // bytes.
    commandOutput("convert " + pngPath + " -depth 8 rgb:" + rgb);
    std::ifstream in(rgb, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(rgb);
}

ScreenCapture ScreenCapture::once(const PrivateDisplay& display, const std::string& pngPath,
                                  const std::function<bool(const ScreenCapture&)>& ready, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ScreenCapture shot(display, pngPath);
        // The capture is judged before the clock, so even a timeout of 0 tries one.
        if (ready(shot) || std::chrono::steady_clock::now() >= deadline) return shot;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

int ScreenCapture::pixelsDifferingFrom(const ScreenCapture& other) const {
    // Equal byte counts also keep std::equal below from reading past other's end.
    if (width != other.width || height != other.height || bytes.size() != other.bytes.size())
        return width * height;
    int differing = 0;
    for (size_t at = 0; at + 3 <= bytes.size(); at += 3)
        if (!std::equal(bytes.begin() + long(at), bytes.begin() + long(at + 3),
                        other.bytes.begin() + long(at)))
            ++differing;
    return differing;
}
