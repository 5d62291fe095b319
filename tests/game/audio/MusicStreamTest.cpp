// The music streams from its file as it plays instead of being decoded whole at start-up (11.9
// MB for the shipped march), and sounds exactly as the whole decoded file would.
#include "game/audio/SoundSystem.h"

#include "DiskCapture.h"
#include "ProcessMemory.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// AddressSanitizer's shadow memory adds about a tenth to what the samples take; ThreadSanitizer's
// more (13.4 MB measured in all), still well below that plus the whole decoded music's 11.9 MB.
#ifdef __SANITIZE_THREAD__
const long startUpLimitKb = 18 * 1024;
#else
const long startUpLimitKb = 9 * 1024;
#endif

// The shipped music decoded whole by the mixer, as 16-bit stereo samples.
std::vector<int16_t> decodedWhole() {
    Mix_Chunk* whole = Mix_LoadWAV(SoundSystem::samplePaths[SoundSystem::Music]);
    if (!whole) return {};
    const auto* first = reinterpret_cast<const int16_t*>(whole->abuf);
    std::vector<int16_t> samples(first, first + whole->alen / 2);
    Mix_FreeChunk(whole);
    return samples;
}

TEST(MusicStream, TheMusicIsNotDecodedAtStartUpAndSoundsAsTheWholeFile) {
    TempDir dir;
    DiskCapture capture(dir.file("music.raw"), 0);
    ScopedChdir inRepository(ZAPRA_SOURCE_DIR);
    SDL_InitSubSystem(SDL_INIT_AUDIO); // the audio thread's own memory is not the music's
    const long before = processMemoryKb("VmRSS");
    SoundSystem sound;
    sound.init();
    const long grown = processMemoryKb("VmRSS") - before;
    EXPECT_LT(grown, startUpLimitKb) << "start-up took " << grown
                                     << " kB, far less than the decoded music's 11.9 MB";

    sound.playMusic();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (Mix_PlayingMusic() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(Mix_PlayingMusic()) << "the music played to its end, once";
    const std::vector<int16_t> whole = decodedWhole();
    sound.close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    ASSERT_GT(whole.size(), 44100u * 2 * 60) << "the shipped music lasts over a minute";
    std::vector<int16_t> heard = capture.samples();
    const auto start = std::find_if(heard.begin(), heard.end(), [](int16_t v) { return v != 0; });
    const auto music = std::find_if(whole.begin(), whole.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(start, heard.end()) << "the music was heard";
    const size_t length = size_t(whole.end() - music);
    ASSERT_GE(size_t(heard.end() - start), length) << "all of it";
    EXPECT_TRUE(std::equal(music, whole.end(), start)) << "sample for sample as the whole decoded file";
    EXPECT_TRUE(std::all_of(start + long(length), heard.end(), [](int16_t v) { return v == 0; }))
        << "and once only";
}

} // namespace
