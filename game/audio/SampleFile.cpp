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

// The mixer also takes "RIFFWAVE" with the chunks right after it, a form no program writes:
// that one is refused, so the chunks the checks walk are the chunks the mixer reads.
bool isWav(const uint8_t* bytes, size_t size) {
    return startsWith(bytes, size, "RIFF") && size >= 12 && std::memcmp(bytes + 4, "WAVE", 4) != 0 &&
           std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

uint16_t littleEndian16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Bytes the mixer holds for `frames` frames once they are converted to its own 16-bit stereo at
// `mixRate`: SDL doubles its buffer until a lower rate fits, so every halving of the rate below
// the mixer's doubles the room a frame takes. Frames are at most maxDecodedBytes here, so the
// product fits.
int64_t mixedBytes(int64_t frames, int channels, uint32_t rate, int mixRate) {
    int64_t factor = 1;
    while (int64_t(rate) * factor < mixRate)
        factor *= 2;
    return frames * std::max(channels, 2) * 2 * factor;
}

const char* decodedSizeProblem(int64_t frames, int channels, uint32_t rate, int mixRate) {
    if (channels <= 0 || rate == 0) return "it claims no channels or no rate";
    if (frames > SampleFile::maxDecodedBytes || mixedBytes(frames, channels, rate, mixRate) > SampleFile::maxDecodedBytes)
        return "it claims too long a sound";
    return nullptr;
}

// SDL converts a sound to the mixer's format in at most ten steps and writes past them when it
// needs more (a crash): it converts 1, 2, 4 or 6 channels, and a rate far from the mixer's takes
// a step for each halving or doubling, so rates stay within a few of those from 44.1 kHz.
const char* conversionProblem(int channels, uint32_t rate) {
    const uint32_t lowestRate = 1000, highestRate = 384000;
    if (channels != 1 && channels != 2 && channels != 4 && channels != 6)
        return "it claims a number of channels the mixer cannot convert (1, 2, 4 or 6)";
    if (rate < lowestRate || rate > highestRate)
        return "it claims a rate the mixer cannot convert (1000 to 384000 frames a second)";
    return nullptr;
}

// What the format chunk of a WAV file says about the sound that follows it.
struct WavFormat {
    uint16_t tag = 0, channels = 0, blockBytes = 0, bitsPerSample = 0, framesPerBlock = 0;
    uint32_t rate = 0;
};

WavFormat wavFormatOf(const uint8_t* body, uint32_t length) {
    WavFormat format;
    if (length < 16) return format;
    format.tag = littleEndian16(body);
    format.channels = littleEndian16(body + 2);
    format.rate = littleEndian32(body + 4);
    format.blockBytes = littleEndian16(body + 12);
    format.bitsPerSample = littleEndian16(body + 14);
    if (length >= 20) format.framesPerBlock = littleEndian16(body + 18);
    return format;
}

// The frames `dataBytes` decode to: plain samples, or compressed blocks that each expand to the
// frame count the format chunk gives (at most 65535 from a few bytes).
int64_t wavFramesOf(const WavFormat& format, uint32_t dataBytes) {
    const int pcm = 1;
    if (format.tag == pcm) {
        const int64_t frameBits = int64_t(std::max<int>(format.bitsPerSample, 1)) * std::max<int>(format.channels, 1);
        return int64_t(dataBytes) * 8 / frameBits;
    }
    const int64_t blocks = int64_t(dataBytes) / std::max<int>(format.blockBytes, 1) + 1;
    return blocks * std::max<int>(format.framesPerBlock, 1);
}

// The bytes a format chunk must hold for the mixer to read it whole: the plain fields, and for
// compressed sound the block fields (IMA ADPCM) or the seven coefficient pairs (MS ADPCM).
uint32_t formatChunkNeeded(uint16_t tag) {
    const uint16_t msAdpcm = 2, imaAdpcm = 0x11;
    return tag == msAdpcm ? 50 : tag == imaAdpcm ? 20 : 16;
}

bool isChunk(const uint8_t* chunk, const char* id) {
    return std::memcmp(chunk, id, 4) == 0;
}

// The RIFF chunks are read one after another up to the sound data, each as long as it claims
// (the mixer allocates that much for each): every one must lie whole inside the file, the format
// must come first (after "fact" and "LIST" chunks: the music streamer frees twice what stands
// there otherwise), and the file must reach its sound data, which must not decode to more than
// the mixer may hold.
const char* wavProblem(const uint8_t* bytes, size_t size, int mixRate) {
    const size_t chunkHeader = 8;
    WavFormat format;
    bool formatRead = false;
    for (size_t at = 12; at < size;) {
        const uint8_t* chunk = bytes + at;
        if (size - at < chunkHeader) return "it ends inside a chunk header";
        const uint32_t length = littleEndian32(chunk + 4);
        if (length > size - at - chunkHeader) return "a chunk claims more bytes than the file holds";
        if (isChunk(chunk, "fmt ") && !formatRead) {
            format = wavFormatOf(chunk + chunkHeader, length);
            if (length < formatChunkNeeded(format.tag)) return "its format chunk is too short";
            formatRead = true;
        } else if (!formatRead && !isChunk(chunk, "fact") && !isChunk(chunk, "LIST")) {
            return "its format does not come first";
        } else if (isChunk(chunk, "data")) {
            if (const char* problem = decodedSizeProblem(wavFramesOf(format, length), format.channels, format.rate, mixRate))
                return problem;
            return conversionProblem(format.channels, format.rate);
        }
        at += chunkHeader + length;
    }
    return "it holds no sound data";
}

// The decoded length of an Ogg Vorbis file is taken from the granule positions of its pages
// (the sample count at each page's end). Any "OggS" may be a page, so every one is counted:
// the largest position of each run of pages with one serial number, summed over the runs.
// Positions beyond what may be decoded are counted as that much, so the sum cannot overflow.
const char* oggProblem(const uint8_t* bytes, size_t size, int mixRate) {
    const size_t pageHeader = 27;
    int64_t claimedSamples = 0, runLargest = 0;
    uint32_t runSerial = 0;
    for (size_t at = 0; at + pageHeader <= size; ++at) {
        if (std::memcmp(bytes + at, "OggS", 4) != 0) continue;
        const int64_t granule = std::min(littleEndian64(bytes + at + 6), int64_t(SampleFile::maxDecodedBytes) + 1);
        const uint32_t serial = littleEndian32(bytes + at + 14);
        if (serial != runSerial) {
            claimedSamples += runLargest;
            runLargest = 0;
            runSerial = serial;
        }
        runLargest = std::max(runLargest, granule);
    }
    claimedSamples += runLargest;
    if (claimedSamples > int64_t(size) * SampleFile::maxVorbisSamplesPerByte)
        return "its pages claim more sound than so few bytes can hold";
    // Every stream is measured at the most channels and the lowest rate any of them claims.
    static const char identification[] = "\x01vorbis";
    int channels = 1;
    uint32_t rate = UINT32_MAX;
    for (size_t at = 0; at + 16 <= size; ++at)
        if (std::memcmp(bytes + at, identification, 7) == 0) {
            if (const char* problem = conversionProblem(bytes[at + 11], littleEndian32(bytes + at + 12)))
                return problem;
            channels = std::max(channels, int(bytes[at + 11]));
            rate = std::min(rate, littleEndian32(bytes + at + 12));
        }
    return decodedSizeProblem(claimedSamples, channels, rate, mixRate);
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

const char* SampleFile::claimProblemOf(const uint8_t* data, size_t size, int mixRate) {
    if (isWav(data, size)) return wavProblem(data, size, mixRate);
    if (startsWith(data, size, "OggS")) return oggProblem(data, size, mixRate);
    return nullptr;
}

SDL_RWops* SampleFile::stream() const {
    return SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}

SDL_RWops* SampleFile::keptStream() {
    kept.reset(stream());
    return kept.get();
}
