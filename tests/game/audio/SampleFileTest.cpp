// Sound files whose headers claim more than the files hold are refused before the mixer
// allocates what they claim.
#include "game/audio/SampleFile.h"

#include "game/audio/SoundDevice.h"

#include "ProcessMemory.h"
#include "WavBytes.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace {

// The path starts at ZAPRA_SOURCE_DIR rather than the current folder. Binary mode and stream
// buffer iterators keep the bytes exactly as stored, which the header offsets used below depend
// on.
std::string shippedMusic() {
    std::ifstream in(std::string(ZAPRA_SOURCE_DIR) + "/data/sound/met3.ogg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One Ogg page header (no segments) at the end of a sound whose length it gives.
std::string oggPage(uint64_t granule, uint32_t serial) {
    // The page comes to 27 bytes: 4 + 1 + 1 + 8 + 4 + 4 + 4 + 1. Two of them make the 54 bytes
    // named in the case table.
    std::string page = "OggS";
    page += char(0); // version
    page += char(4); // last page of its stream
    // putLittleEndian takes 32 bits at most, so the 64-bit granule goes out as two halves, low
    // half first. 1 << 40 becomes 0 and then 256.
    putLittleEndian(page, uint32_t(granule), 4);
    putLittleEndian(page, uint32_t(granule >> 32), 4);
    putLittleEndian(page, serial, 4);
    putLittleEndian(page, 0, 4); // page number
    putLittleEndian(page, 0, 4); // checksum
    page += char(0);             // no segments
    return page;
}

// The shipped music with the granule position of its last page set to `granule`.
std::string musicClaiming(uint64_t granule) {
    std::string music = shippedMusic();
    // The last page counts because its granule position gives the length of the sound. That field
    // starts 6 bytes into the page, after the 4-byte "OggS", the version and the page type.
    const size_t last = music.rfind("OggS");
    for (int i = 0; i < 8; ++i)
        music[last + 6 + i] = char((granule >> (8 * i)) & 0xFF);
    return music;
}

// A WAV file with a chunk between its format and its data.
std::string wavWithChunk(const char* id, uint32_t claimed, const std::string& body) {
    // The last 8 of the header's 44 bytes are the data chunk's name and size (4). They are cut off
    // and put back after the new chunk, followed by the 4 bytes they announce.
    std::string out = wavHeader(4);
    const std::string data = out.substr(out.size() - 8) + "\x01\x02\x03\x04";
    out.resize(out.size() - 8);
    out += id;
    // The claimed size is written as given, whatever the length of `body`, so a case can make the
    // two disagree.
    putLittleEndian(out, claimed, 4);
    return out + body + data;
}

// A WAV file of compressed blocks of `blockBytes` bytes, each said to expand to framesPerBlock
// frames, with `dataBytes` bytes of data.
std::string adpcmWav(uint16_t blockBytes, uint16_t framesPerBlock, uint32_t dataBytes) {
    std::string out = "RIFF";
    // The RIFF size counts what follows it: 4 for "WAVE", 8 + 20 for the format chunk and 8 for
    // the data chunk's header make 40, plus the data.
    putLittleEndian(out, 40 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 20, 4);
    putLittleEndian(out, 0x11, 2); // IMA ADPCM
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 44100, 4);
    putLittleEndian(out, 22050, 4);
    putLittleEndian(out, blockBytes, 2);
    putLittleEndian(out, 4, 2);
    // Two more bytes of format follow, the frames per block, which is why the format chunk is 20
    // bytes long and not 16.
    putLittleEndian(out, 2, 2);
    // A mono block has a 4-byte header holding one frame, then two frames a byte. 256 bytes give 1
    // + 2 * 252 = 505 frames, the honest case in the table. A 4-byte block holds one frame, so
    // 4096 such blocks claiming 65535 each would expand to about 268 million.
    putLittleEndian(out, framesPerBlock, 2);
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    return out + std::string(dataBytes, '\x11');
}

// A 16-bit mono WAV of `frames` silent frames at `rate` frames per second.
std::string silentWav(uint32_t rate, uint32_t frames) {
    return wavHeader(frames * 2, rate) + std::string(frames * 2, '\0');
}

// `sound` with the channel count of its first WAV format or Vorbis identification header changed.
std::string withChannels(std::string sound, uint16_t channels) {
    if (sound.compare(0, 4, "RIFF") == 0) {
        // The channel count follows the 12-byte RIFF header, the 8-byte chunk header and the
        // 2-byte format tag. 12544 is 0x3100, stored as 0x00 and 0x31.
        const size_t at = 22;
        sound[at] = char(channels & 0xFF);
        sound[at + 1] = char(channels >> 8);
    } else {
        // The packet type and "vorbis" take 7 bytes and the version 4, so the channel count is the
        // single byte at offset 11.
        sound[sound.find("\x01vorbis") + 11] = char(channels);
    }
    return sound;
}

struct ClaimCase {
    const char* name;
    std::string bytes;
    bool refused;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ClaimCase& c, std::ostream* os) {
    *os << c.name;
}

// Cases differ from a good file in one respect where possible. The wav cut in half claims 2000
// data bytes with 956 left after its 44-byte header. Two claims of 2^62 samples add up to 2^63,
// which overflows a signed 64-bit sum. 2048 frames at one a second last 2048 seconds, about 90
// million frames at 44100. A granule position of all ones is Ogg's mark for no position, so it
// claims nothing.
const ClaimCase claimCases[] = {
    {"a whole wav", wavFile(100, 1000), false},
    {"52 bytes claiming 2.7 GB", wavHeader(0xA0000000u) + "\x01\x02\x03\x04\x05\x06\x07\x08", true},
    {"a wav cut in half", wavFile(100, 1000).substr(0, 1000), true},
    {"a chunk before the data that fits", wavWithChunk("LIST", 4, "abcd"), false},
    {"a chunk before the data claiming 4 GB", wavWithChunk("LIST", 0xFFFFFFF0u, "abcd"), true},
    {"the shipped music", shippedMusic(), false},
    {"the shipped music claiming a day", musicClaiming(44100ull * 86400), true},
    {"a page claiming a sound in 27 bytes", oggPage(1ull << 40, 7), true},
    {"a page with an unknown length", oggPage(~0ull, 7), false},
    {"two streams of a minute in 54 bytes", oggPage(44100 * 60, 1) + oggPage(44100 * 60, 2), true},
    {"two streams each claiming 2^62 samples", oggPage(1ull << 62, 1) + oggPage(1ull << 62, 2), true},
    {"a wav that ends inside a chunk header", wavHeader(0).substr(0, 19), true},
    {"a wav with no sound data", wavHeader(0).substr(0, 36), true},
    {"sound data before its format", wavFile(0, 4).substr(0, 12) + wavFile(0, 4).substr(36) + wavFile(0, 4).substr(12, 24), true},
    {"a format chunk of 8 bytes",
     wavFile(0, 4).substr(0, 12) + std::string("fmt \x08\0\0\0", 8) + std::string(8, '\x01') + wavFile(0, 4).substr(36),
     true},
    {"a wav at 8000 frames a second", silentWav(8000, 8000), false},
    {"4 KB at one frame a second, 700 MB once mixed", silentWav(1, 2048), true},
    {"a wav at no rate", silentWav(0, 16), true},
    {"a wav of 12544 channels, which SDL's conversion overruns", withChannels(silentWav(22050, 16), 12544), true},
    {"a wav of 3 channels", withChannels(silentWav(22050, 16), 3), true},
    {"a wav of 6 channels", withChannels(silentWav(22050, 16), 6), false},
    {"a wav at 10 frames a second, short enough to hold (SDL's conversion overruns)", silentWav(10, 16), true},
    {"a wav at 40 million frames a second (SDL's conversion overruns)", silentWav(40000000, 16), true},
    {"a wav at 384000 frames a second", silentWav(384000, 16), false},
    {"the shipped music in 3 channels", withChannels(shippedMusic(), 3), true},
    {"adpcm blocks that expand as such blocks do", adpcmWav(256, 505, 4096), false},
    {"adpcm blocks of 4 bytes claiming 65535 frames each", adpcmWav(4, 65535, 16384), true},
};

class SampleClaims : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(SampleClaims, AreCheckedAgainstTheFileSize) {
    const ClaimCase& c = GetParam();
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
    // Refused cases must pass this too, so that their refusal comes from what they claim and not
    // from an unknown file type.
    EXPECT_TRUE(SampleFile::isWavOrOgg(bytes, c.bytes.size())) << "a WAV or Ogg file";
    // A null result means no problem was found. The rate is the one SampleLoading opens the device
    // with.
    const char* problem = SampleFile::claimProblemOf(bytes, c.bytes.size(), 44100);
    EXPECT_EQ(problem != nullptr, c.refused) << (problem ? problem : "no problem found");
}

INSTANTIATE_TEST_SUITE_P(Table, SampleClaims, ::testing::ValuesIn(claimCases), CaseName());

class SampleLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the variable when audio starts, so it must be set before open. The dummy
        // driver needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A fatal failure here skips the test body, but TearDown still runs and calls close.
        ASSERT_TRUE(SoundDevice::open(44100, 8)) << SoundDevice::errorText();
    }
    void TearDown() override { SoundDevice::close(); }

    TempDir dir;
};

TEST_F(SampleLoading, A52ByteFileClaimingGigabytesIsRefusedWithoutAllocatingThem) {
    const std::string bytes = wavHeader(0xA0000000u) + "\x01\x02\x03\x04\x05\x06\x07\x08";
    ASSERT_EQ(bytes.size(), 52u);
    const std::string path = dir.write("huge.wav", bytes);
    // VmPeak is the highest address space use so far and never falls, so even an allocation freed
    // again inside loadSample would show in the second reading.
    const long before = processMemoryKb("VmPeak");
    EXPECT_EQ(SoundDevice::loadSample(path.c_str()), nullptr) << "the file is refused";
    EXPECT_LT(processMemoryKb("VmPeak") - before, 100 * 1024) << "without reaching for the 2.7 GB it claims";
    EXPECT_EQ(std::string(SoundDevice::errorText()), path + ": a chunk claims more bytes than the file holds")
        << "the error names the file and the fault";
}

TEST_F(SampleLoading, FilesTheMixerNeedNotCheckAreRefused) {
    const std::string other = dir.write("voice.voc", "Creative Voice File\x1a and more");
    EXPECT_EQ(SoundDevice::loadSample(other.c_str()), nullptr) << "only WAV and Ogg Vorbis are sound files";
    EXPECT_STREQ(SoundDevice::errorText(), "Unrecognized sound file type");
    // The mixer reads this form's chunks from byte 8, where "WAVEimt " claims 544 MB.
    const std::string riffWave = dir.write("riffwave.wav", "RIFFWAVEWAVEimt " + wavFile(0, 4).substr(16));
    // Read low byte first, the characters "imt " are the size 0x20746D69, or 544,501,097 bytes.
    EXPECT_EQ(SoundDevice::loadSample(riffWave.c_str()), nullptr) << "RIFF followed at once by WAVE is refused";
    EXPECT_STREQ(SoundDevice::errorText(), "Unrecognized sound file type");
    // One byte over the limit is the smallest size to refuse. Zeros are no sound type either, so
    // the error text has to show that the size was the reason.
    const std::string big = dir.write("big.wav", std::string(SampleFile::maxFileBytes + 1, '\0'));
    EXPECT_EQ(SoundDevice::loadSample(big.c_str()), nullptr) << "a file above the size limit is refused";
    EXPECT_NE(std::string(SoundDevice::errorText()).find("not a regular file of at most 16 MB"),
              std::string::npos)
        << SoundDevice::errorText();
}

TEST_F(SampleLoading, AWholeWavStillLoads) {
    const std::string path = dir.write("tone.wav", wavFile(1000, 441));
    Mix_Chunk* sample = SoundDevice::loadSample(path.c_str());
    ASSERT_NE(sample, nullptr) << SoundDevice::errorText();
    // alen counts bytes: 441 frames * 2 channels * 2 bytes = 1764. The file is already at 44100
    // frames a second, so the frame count stays the same.
    EXPECT_EQ(sample->alen, 441u * 4) << "441 mono frames become 441 stereo frames of 16 bits";
    // The sample is freed here because TearDown closes the device right after the body.
    SoundDevice::freeSample(sample);
}

} // namespace
