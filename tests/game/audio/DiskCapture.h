#pragma once
// SDL's disk audio driver, which writes the mixed output (16-bit stereo at 44100 Hz here) to a
// file instead of a sound card, faster than real time. Tests wait for what they need to be
// written rather than for a time, so they hold on a loaded machine.
#include <cstdint>
#include <string>
#include <vector>

class DiskCapture {
public:
    static const int bufferFrames = 1024; // the mixer's buffer, as the sound device opens it

    // Points SDL's audio at a file at `path` (set before the sound starts), with delayMs
    // milliseconds between buffers of about 23 ms of sound (0: as fast as the mixer goes).
    explicit DiskCapture(std::string path, int delayMs = 5);

    long framesWritten() const; // stereo frames in the file so far
    // Waits until the file holds at least `frames` stereo frames; false after a minute.
    bool waitForFrames(long frames) const;
    std::vector<int16_t> samples() const; // the whole file, left and right interleaved

private:
    std::string path;
};
