// The sound system with real SDL audio: the disk driver captures the mixed output in a file, so
// a test can see which sample really played. Each test sample is a constant level (a DC signal),
// so the captured levels name the samples that sounded.
#include "game/audio/SoundSystem.h"
#include "game/world/ShotKind.h"

#include "DiskCapture.h"
#include "WavBytes.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int sampleFrames = 2205; // 50 ms at 44100 Hz

// The level of sample i in the test set: each sample is told apart by it.
int16_t levelOf(int sample) {
    return int16_t(1000 * (sample + 1));
}

// Writes the eight samples below dir (the music too, as WAV data under its .ogg name: the
// format is told by the content), leaving out the indices in `missing`.
void writeSamples(const TempDir& dir, const std::set<int>& missing = {}) {
    for (int i = 0; i < SoundSystem::sampleCount; ++i)
        if (!missing.count(i)) dir.write(SoundSystem::samplePaths[i], wavFile(levelOf(i), sampleFrames));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How often each non-zero 16-bit level occurs in a captured stream (stereo: two per frame).
std::map<int16_t, int> levelsIn(const std::string& stream) {
    std::map<int16_t, int> levels;
    for (size_t i = 0; i + 1 < stream.size(); i += 2) {
        const int16_t value = int16_t(uint8_t(stream[i]) | (uint8_t(stream[i + 1]) << 8));
        if (value != 0) ++levels[value];
    }
    return levels;
}

// Sound started with the disk driver from a folder of test samples; the captured stream is
// read after close.
class SoundOutput : public ::testing::Test {
protected:
    void SetUp() override { writeSamples(dir); }

    // Lets the mixer write what was started until now (the buffer being mixed, then a whole
    // sample and a buffer to spare), closes, returns the capture.
    std::string captureAfterClose(SoundSystem& sound) {
        EXPECT_TRUE(
            capture.waitForFrames(capture.framesWritten() + sampleFrames + 3 * DiskCapture::bufferFrames))
            << "the disk driver writes the mixed output";
        sound.close();
        return readFile(capturePath);
    }

    TempDir dir;
    ScopedChdir inside{dir.path()};
    std::string capturePath = dir.file("capture.raw");
    DiskCapture capture{capturePath};
};

TEST_F(SoundOutput, NothingPlayedLeavesTheOutputSilent) {
    SoundSystem sound;
    sound.init();
    const std::string stream = captureAfterClose(sound);
    EXPECT_FALSE(stream.empty()) << "the disk driver captured the mixed output";
    EXPECT_TRUE(levelsIn(stream).empty()) << "with nothing played every captured byte is silent";
}

struct PlayCase {
    const char* name;
    void (SoundSystem::*operation)();
    int sample;
};
void PrintTo(const PlayCase& c, std::ostream* out) {
    *out << c.name;
}

const PlayCase playCases[] = {
    {"fire", &SoundSystem::playFire, 0},     {"explosion", &SoundSystem::playExplosion, 1},
    {"jump", &SoundSystem::playJump, 2},     {"hit", &SoundSystem::playHit, 3},
    {"cheer", &SoundSystem::playCheer, 4},   {"buzzer", &SoundSystem::playBuzzer, 5},
    {"pickup", &SoundSystem::playPickup, 6}, {"music", &SoundSystem::playMusic, 7},
};

class SoundOperations : public SoundOutput, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SoundOperations, EachOperationSoundsItsOwnSampleOnceAtFullVolume) {
    const PlayCase& c = GetParam();
    SoundSystem sound;
    sound.init();
    (sound.*c.operation)();
    const std::map<int16_t, int> levels = levelsIn(captureAfterClose(sound));
    const std::map<int16_t, int> oneWholeSample = {{levelOf(c.sample), 2 * sampleFrames}};
    EXPECT_EQ(levels, oneWholeSample) << "only " << SoundSystem::samplePaths[c.sample]
                                      << " reaches the output, every frame of it once (not looped), "
                                         "unscaled by the master volume of 255";
}

INSTANTIATE_TEST_SUITE_P(Table, SoundOperations, ::testing::ValuesIn(playCases), CaseName());

TEST_F(SoundOutput, TwoQuickPlaysOfOneSampleOverlapOnTwoChannels) {
    SoundSystem sound;
    sound.init();
    const int first = sound.play(SoundSystem::Fire, -1, false);
    const int second = sound.play(SoundSystem::Fire, -1, false);
    EXPECT_GE(first, 0) << "the first play gets a channel";
    EXPECT_GE(second, 0) << "the second play gets a channel";
    EXPECT_NE(first, second) << "the two plays run on different channels";
    const std::map<int16_t, int> levels = levelsIn(captureAfterClose(sound));
    EXPECT_TRUE(levels.count(int16_t(2 * levelOf(SoundSystem::Fire))))
        << "the two sounds were mixed together, so the output holds twice the sample's level";
}

TEST_F(SoundOutput, AnIndexOutsideTheTablePlaysNothingButReappliesTheMasterVolume) {
    SoundSystem sound;
    sound.init();
    for (int index : {-1, 8}) {
        Mix_Volume(-1, 10); // changed behind the sound system's back
        EXPECT_EQ(sound.play(index, -1, false), -1) << "index " << index << " gives channel -1";
        EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME) << "the master volume of 255 is applied again";
        EXPECT_EQ(Mix_Playing(-1), 0) << "no channel plays after index " << index;
    }
    EXPECT_TRUE(levelsIn(captureAfterClose(sound)).empty()) << "the output stays silent";
}

TEST_F(SoundOutput, TheStartRecordNamesWhatWasStartedInOrderAndForgetsTheOldest) {
    SoundSystem sound;
    sound.init();
    sound.playExplosion();
    sound.play(8, -1, false);
    sound.playHit();
    ASSERT_EQ(sound.startCount(), 2) << "two plays started a sample; index 8 started nothing";
    EXPECT_EQ(sound.startedSample(0), SoundSystem::Explosion) << "the explosion first";
    EXPECT_EQ(sound.startedSample(1), SoundSystem::Hit) << "then the cry";
    EXPECT_EQ(sound.startedSample(2), -1) << "no third start yet";
    EXPECT_EQ(sound.startedSample(-1), -1) << "no start before the first";
    Mix_HaltChannel(-1);
    for (int i = 0; i < SoundSystem::startLogSize; ++i)
        sound.playJump();
    EXPECT_EQ(sound.startedSample(1), -1) << "the record holds only the latest starts";
    EXPECT_EQ(sound.startedSample(2), SoundSystem::Jump);
    EXPECT_EQ(sound.startedSample(sound.startCount() - 1), SoundSystem::Jump);
    sound.close();
}

// The specials' sounds lie beside the eight samples: each plays its own file when asked, one that
// is missing says so once and stays silent, and none is read before it is asked for.
TEST_F(SoundOutput, EachSpecialSoundsItsOwnFileAndAMissingOneStaysSilent) {
    const int16_t clusterLevel = 9000, dirtLevel = 11000;
    dir.write("data/sound/cluster.wav", wavFile(clusterLevel, sampleFrames));
    dir.write("data/sound/dirt.wav", wavFile(dirtLevel, sampleFrames));
    SoundSystem sound;
    sound.init();
    ::testing::internal::CaptureStderr();
    sound.playSpecial(ClusterBomb);
    sound.playSpecial(DirtBomb);
    sound.playSpecial(BouncingRocket); // its file is missing
    sound.playSpecial(BouncingRocket);
    sound.playSpecial(OrdinaryShot);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound.startCount(), 0) << "not among the eight samples' starts";
    const std::map<int16_t, int> levels = levelsIn(captureAfterClose(sound));
    const std::map<int16_t, int> bothOnce = {{int16_t(clusterLevel + dirtLevel), 2 * sampleFrames}};
    EXPECT_EQ(levels, bothOnce) << "the cluster's and the dirt bomb's sounds, mixed, each once";
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find("data/sound/bounce.wav"), std::string::npos) << warnings;
}

struct VolumeCase {
    const char* what;
    int soundPercent, musicPercent;
    bool muted;
    int effectsVolume, musicVolume; // the mixer's, 0..128
};

TEST_F(SoundOutput, ThePlayersVolumesAndTheMuteReachTheMixerAndStayAfterEveryPlay) {
    const VolumeCase cases[] = {
        {"full", 100, 100, false, 128, 128},       {"half and a quarter", 50, 25, false, 64, 32},
        {"silent effects", 0, 100, false, 0, 128}, {"out of range is clamped", 150, -20, false, 128, 0},
        {"muted", 100, 100, true, 0, 0},           {"muted keeps the volumes for later", 50, 25, true, 0, 0},
    };
    SoundSystem sound;
    sound.init();
    for (const VolumeCase& c : cases) {
        sound.setVolumes(c.soundPercent, c.musicPercent);
        sound.setMuted(c.muted);
        EXPECT_EQ(sound.isMuted(), c.muted) << c.what;
        for (int played = 0; played < 2; ++played) {
            EXPECT_EQ(Mix_Volume(0, -1), c.effectsVolume) << c.what << (played ? ", after a play" : "");
            EXPECT_EQ(Mix_Volume(31, -1), c.effectsVolume) << c.what << ": every channel";
            EXPECT_EQ(Mix_VolumeMusic(-1), c.musicVolume) << c.what << (played ? ", after a play" : "");
            sound.playJump();
        }
    }
    sound.setMuted(false);
    EXPECT_EQ(Mix_Volume(0, -1), 64) << "unmuted, the volumes set before the mute are back";
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    sound.close();
}

TEST_F(SoundOutput, TheMusicPlaysOnceLoopedOrNotAtAll) {
    SoundSystem sound;
    sound.init();
    sound.startMusic(MusicMode::Off);
    EXPECT_FALSE(Mix_PlayingMusic()) << "music = off plays nothing";
    EXPECT_EQ(sound.startCount(), 0) << "and starts nothing";

    sound.startMusic(MusicMode::Loop);
    ASSERT_EQ(sound.startedSample(0), SoundSystem::Music) << "music = loop starts the music";
    ASSERT_TRUE(
        capture.waitForFrames(capture.framesWritten() + 5 * sampleFrames + 3 * DiskCapture::bufferFrames))
        << "the mixer writes five times the music's length";
    EXPECT_TRUE(Mix_PlayingMusic()) << "the looped music is still playing";
    const std::map<int16_t, int> levels = levelsIn(captureAfterClose(sound));
    EXPECT_EQ(levels.size(), 1u) << "only the music sounded";
    EXPECT_GE(levels.begin()->second, 2 * 4 * sampleFrames) << "over and over";
}

TEST_F(SoundOutput, CloseTwiceIsHarmlessAndNothingPlaysAfterIt) {
    SoundSystem sound;
    sound.init();
    sound.close();
    sound.close();
    EXPECT_EQ(sound.play(SoundSystem::Fire, -1, false), -1) << "a closed sound system plays nothing";
}

TEST(SoundClose, CloseWithoutInitIsHarmless) {
    SoundSystem sound;
    sound.close();
    EXPECT_EQ(sound.play(SoundSystem::Jump, -1, false), -1) << "nothing was loaded, so nothing plays";
}

// How a child process that ran init ended, and what it printed on standard output.
struct ChildEnd {
    int exitCode;
    std::string output;
};

// Runs init in a child process started in folder cwd, since a failing init ends its process.
// A child whose init returns ends with 0.
ChildEnd initInChild(const std::string& cwd, const char* audioDriver) {
    TempDir outputDir;
    const std::string outputPath = outputDir.file("stdout.txt");
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || dup2(out, 1) < 0 || chdir(cwd.c_str()) != 0) _exit(126);
        setenv("SDL_AUDIODRIVER", audioDriver, 1);
        SoundSystem sound;
        sound.init();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), readFile(outputPath)};
}

struct FailureCase {
    const char* name;
    std::set<int> missing;
    const char* corrupt; // a sample path written with bytes that are no sound, or null
    const char* audioDriver;
    const char* expectedLine;
};
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

const FailureCase failureCases[] = {
    {"last sample missing", {7}, nullptr, "dummy", "SDL_mixer ERROR: Couldn't open data/sound/met3.ogg\n"},
    {"first sample missing", {0}, nullptr, "dummy", "SDL_mixer ERROR: Couldn't open data/sound/fire.wav\n"},
    // The check comes after all eight loads, so the text is that of the last failed load.
    {"first and last missing", {0, 7}, nullptr, "dummy", "SDL_mixer ERROR: Couldn't open data/sound/met3.ogg\n"},
    {"corrupt sample", {}, "data/sound/jump.wav", "dummy", "SDL_mixer ERROR: Unrecognized sound file type\n"},
    {"no audio device", {}, nullptr, "no-such-driver", "No available audio device\n"},
};

class SoundStartFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SoundStartFailures, EndTheProgramWithExitCodeOneAndOneLine) {
    const FailureCase& c = GetParam();
    TempDir dir;
    writeSamples(dir, c.missing);
    if (c.corrupt) dir.write(c.corrupt, "these bytes are no sound");
    const ChildEnd end = initInChild(dir.path(), c.audioDriver);
    EXPECT_EQ(end.exitCode, 1) << "a start-up failure ends the program with exit code 1";
    EXPECT_EQ(end.output, c.expectedLine) << "standard output holds exactly the one failure line";
}

INSTANTIATE_TEST_SUITE_P(Table, SoundStartFailures, ::testing::ValuesIn(failureCases), CaseName());

TEST(SoundData, AllEightShippedSamplesLoad) {
    const ChildEnd end = initInChild(ZAPRA_SOURCE_DIR, "dummy");
    EXPECT_EQ(end.exitCode, 0) << "init returns with the files under data/sound/";
    EXPECT_EQ(end.output, "") << "and prints nothing";
}

} // namespace
