#pragma once
// A sound file read whole into memory and its header's claims checked against its real size,
// before the mixer allocates whatever the header asks for (a 52-byte file may claim gigabytes).
// Only WAV (RIFF WAVE) and Ogg Vorbis files are sound files here: the mixer's other formats are
// not checked, so they are not taken.
#include <SDL.h>
#include <cstdint>
#include <memory>
#include <string>

class SampleFile {
public:
    static const size_t maxFileBytes = size_t(16) << 20; // larger files are refused unread
    static const long maxDecodedBytes = 256L << 20;      // what a header may claim at most, decoded
    // A Vorbis packet takes at least one byte and yields at most half its largest block (8192).
    static const long maxVorbisSamplesPerByte = 4096;

    // Reads the file (found under the data root as FileLookup finds it); false (with SDL's error
    // text set) when it is missing, not a regular file, or larger than maxFileBytes.
    bool read(const char* path);
    bool isWavOrOgg() const { return isWavOrOgg(data(), bytes.size()); }
    // Null when the header's claims fit the file, and the sound they claim fits in maxDecodedBytes
    // once the mixer has converted it to its own 16-bit stereo at mixRate (frames per second);
    // otherwise why not, in a few words.
    const char* claimProblem(int mixRate) const { return claimProblemOf(data(), bytes.size(), mixRate); }
    // The bytes as a stream for the mixer (to be freed by whoever takes it), null on failure.
    SDL_RWops* stream() const;
    // A new stream over the bytes that this file keeps (the last one asked for) and frees when it
    // goes: for music, which reads from it while it plays (so the file must outlive the music).
    // The mixer is not handed it to free, because it forgets to when an Ogg file does not open.
    // Null on failure.
    SDL_RWops* keptStream();

    // The checks above on bytes already in memory.
    static bool isWavOrOgg(const uint8_t* bytes, size_t size);
    static const char* claimProblemOf(const uint8_t* bytes, size_t size, int mixRate);

private:
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes.data()); }

    struct StreamCloser {
        void operator()(SDL_RWops* stream) const { SDL_FreeRW(stream); } // all a memory stream holds
    };

    std::string bytes;
    std::unique_ptr<SDL_RWops, StreamCloser> kept;
};
