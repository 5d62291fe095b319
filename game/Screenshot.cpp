/*
 * Carries out a pending picture request: makes the folder, reads the frame, picks an unused name
 * and hands the pixels to the PNG writer. The request is a single flag, so several made before the
 * next save give one picture. The last path changes only after a successful write.
 */
#include "game/Screenshot.h"

#include "game/PngWriter.h"

#include <GL/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

Screenshot::Screenshot(const std::string& folder) : folder(folder) {}

bool Screenshot::saveIfRequested(const Letterbox& area) {
    if (!pending) return false;
    // Cleared before anything can fail, so an unwritable folder gives one message per request
    // rather than one every frame.
    pending = false;
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        std::fprintf(stderr, "Screenshot not saved: cannot create %s (%s)\n", folder.c_str(),
                     failure.message().c_str());
        return false;
    }
    const std::vector<unsigned char> picture = readFrame(area);
    const std::string path = freshPath();
    std::string error;
    if (!PngWriter::write(path, area.width, area.height, picture.data(), error)) {
        std::fprintf(stderr, "Screenshot not saved: cannot write %s (%s)\n", path.c_str(), error.c_str());
        return false;
    }
    savedPath = path;
    std::printf("Screenshot: %s\n", path.c_str());
    std::fflush(stdout); // seen at once also when standard output is a file or a pipe
    return true;
}

// GL rows run bottom-up; the picture's run top-down.
std::vector<unsigned char> Screenshot::readFrame(const Letterbox& area) const {
    const int width = area.width, height = area.height;
    const size_t stride = size_t(width) * 3;
    std::vector<unsigned char> frame(stride * size_t(height)), rows(frame.size());
    // GL pads rows to 4 bytes by default. A width of 5 makes 15 bytes, which would be spread to
    // 16, skewing the picture and overrunning the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(area.x, area.y, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    // Row y lands at height - 1 - y: with 3 rows, row 0 goes to 2, 1 stays and 2 goes to 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(frame.begin() + std::ptrdiff_t(stride * size_t(y)), stride,
                    rows.begin() + std::ptrdiff_t(stride * size_t(height - 1 - y)));
    return rows;
}

std::string Screenshot::freshPath() const {
    using namespace std::chrono;
    // One clock reading supplies both the seconds and the milliseconds, so the two parts of the
    // name belong to the same moment.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char name[64];
    std::snprintf(name, sizeof name, "zapra-%s-%03d", stamp, millis);
    std::string path = folder + "/" + name + ".png";
    // Counts up from 2 until a name is free, so an existing picture is not overwritten, even when
    // local time repeats an hour.
    for (int n = 2; std::filesystem::exists(path); ++n) // two pictures in one millisecond
        path = folder + "/" + name + "-" + std::to_string(n) + ".png";
    return path;
}
