#pragma once
// WAV files built byte by byte, so each test knows exactly what its sound file holds and claims.
#include <cstdint>
#include <string>

inline void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The header of a mono 16-bit PCM WAV file at `rate` frames per second whose data chunk claims
// dataBytes bytes.
inline std::string wavHeader(uint32_t dataBytes, uint32_t rate = 44100) {
    std::string out = "RIFF";
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);    // format chunk size
    putLittleEndian(out, 1, 2);     // PCM
    putLittleEndian(out, 1, 2);     // mono
    putLittleEndian(out, rate, 4);     // frames per second
    putLittleEndian(out, rate * 2, 4); // bytes per second
    putLittleEndian(out, 2, 2);     // bytes per frame
    putLittleEndian(out, 16, 2);    // bits per sample
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    return out;
}

// A whole such file holding one constant level for `frames` frames.
inline std::string wavFile(int16_t level, int frames) {
    std::string out = wavHeader(uint32_t(frames) * 2);
    for (int i = 0; i < frames; ++i)
        putLittleEndian(out, uint16_t(level), 2);
    return out;
}
