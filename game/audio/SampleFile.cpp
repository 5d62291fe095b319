#include "game/audio/SampleFile.h"

#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <unistd.h>

namespace {

uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int64_t littleEndian64(const uint8_t* p) {
    return int64_t(uint64_t(littleEndian32(p)) | uint64_t(littleEndian32(p + 4)) << 32);
}

bool startsWith(const uint8_t* bytes, size_t size, const char* magic) {
    const size_t length = std::strlen(magic);
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

bool isWav(const uint8_t* bytes, size_t size) {
    return startsWith(bytes, size, "RIFF") && size >= 12 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

// The RIFF chunks are read one after another up to the sound data, each as long as it claims:
// every one of them must lie inside the file.
const char* wavProblem(const uint8_t* bytes, size_t size) {
    const size_t chunkHeader = 8;
    for (size_t at = 12; at + chunkHeader <= size;) {
        const uint32_t length = littleEndian32(bytes + at + 4);
        if (length > size - at - chunkHeader) return "a chunk claims more bytes than the file holds";
        if (std::memcmp(bytes + at, "data", 4) == 0) return nullptr;
        at += chunkHeader + length;
    }
    return nullptr; // no sound data: the mixer says so itself
}

// The decoded length of an Ogg Vorbis file is taken from the granule positions of its pages
// (the sample count at each page's end). Any "OggS" may be a page, so every one is counted:
// the largest position of each run of pages with one serial number, summed over the runs.
const char* oggProblem(const uint8_t* bytes, size_t size) {
    const size_t pageHeader = 27;
    int64_t claimedSamples = 0, runLargest = 0;
    uint32_t runSerial = 0;
    int channels = 1;
    for (size_t at = 0; at + pageHeader <= size; ++at) {
        if (std::memcmp(bytes + at, "OggS", 4) != 0) continue;
        const int64_t granule = littleEndian64(bytes + at + 6);
        const uint32_t serial = littleEndian32(bytes + at + 14);
        if (serial != runSerial) {
            claimedSamples += runLargest;
            runLargest = 0;
            runSerial = serial;
        }
        runLargest = std::max(runLargest, granule);
    }
    claimedSamples += runLargest;
    static const char identification[] = "\x01vorbis";
    for (size_t at = 0; at + 12 <= size; ++at)
        if (std::memcmp(bytes + at, identification, 7) == 0)
            channels = std::max(channels, int(bytes[at + 11]));
    if (claimedSamples > int64_t(size) * SampleFile::maxVorbisSamplesPerByte)
        return "its pages claim more sound than so few bytes can hold";
    if (claimedSamples > SampleFile::maxDecodedBytes / 2 / channels)
        return "its pages claim too long a sound";
    return nullptr;
}

} // namespace

// Read as every data file is (a FIFO or a folder is refused at once); a missing file keeps the
// text SDL gives it, "Couldn't open <path>".
bool SampleFile::read(const char* path) {
    const std::string found = FileLookup::pathToOpen(path);
    if (DataFile::read(found.c_str(), maxFileBytes, bytes)) return true;
    if (::access(found.c_str(), F_OK) != 0)
        Mix_SetError("Couldn't open %s", path);
    else
        Mix_SetError("%s: not a regular file of at most %d MB", path, int(maxFileBytes >> 20));
    return false;
}

bool SampleFile::isWavOrOgg(const uint8_t* data, size_t size) {
    return isWav(data, size) || startsWith(data, size, "OggS");
}

const char* SampleFile::claimProblemOf(const uint8_t* data, size_t size) {
    if (isWav(data, size)) return wavProblem(data, size);
    if (startsWith(data, size, "OggS")) return oggProblem(data, size);
    return nullptr;
}

SDL_RWops* SampleFile::stream() const {
    return SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}
