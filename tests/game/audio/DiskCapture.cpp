/*
 * Steers SDL's sound into a raw file through environment variables, then follows that file's size
 * and reads its samples back. Construct it before audio opens; the variables stay set afterwards.
 */
#include "DiskCapture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>

DiskCapture::DiskCapture(std::string file, int delayMs) : path(std::move(file)) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
}

long DiskCapture::framesWritten() const {
    struct stat info {};
    // A stereo frame is two 16-bit samples, 4 bytes, so 4098 bytes count as 1024 frames. A file
    // not yet created counts as 0.
    return stat(path.c_str(), &info) == 0 ? long(info.st_size / 4) : 0;
}

bool DiskCapture::waitForFrames(long frames) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (framesWritten() < frames) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<int16_t> DiskCapture::samples() const {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An odd last byte is dropped, and an unreadable file gives no samples.
    std::vector<int16_t> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}
