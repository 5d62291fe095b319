// The shipped sounds' levels, measured through the mixer and SDL's disk driver: the loudest
// moment of the game must not clip, and must not be much quieter than full scale either.
#include "game/audio/SoundSystem.h"

#include "DiskCapture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct Level {
    double peak = 0; // largest magnitude, as a fraction of full scale
    int clipped = 0; // samples at either end of the 16-bit range
};

Level levelOf(const std::vector<int16_t>& samples) {
    Level level;
    for (int16_t v : samples) {
        level.peak = std::max(level.peak, std::abs(int(v)) / 32768.0);
        level.clipped += v == 32767 || v == -32768;
    }
    return level;
}

bool anythingPlays() {
    return Mix_Playing(-1) > 0 || Mix_PlayingMusic();
}

// Starts the shipped sound, lets `start` begin some samples within one mixer buffer (so they
// sound together, as when one frame starts them), and captures everything until they have all
// ended, as fast as the mixer goes.
std::vector<int16_t> mixOf(const std::function<void(SoundSystem&)>& start) {
    TempDir dir;
    DiskCapture capture(dir.file("mix.raw"), 0);
    SoundSystem sound;
    {
        ScopedChdir inRepository(ZAPRA_SOURCE_DIR);
        sound.init();
    }
    SDL_LockAudio();
    start(sound);
    SDL_UnlockAudio();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (anythingPlays() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(anythingPlays()) << "every sound ran to its end";
    sound.close();
    return capture.samples();
}

// The worst the game does: both players hit in the same frame by the shots that end the round,
// so two explosions, two cries and the cheer start together, over the music. The music may be
// anywhere when that happens, so its loudest sample is taken to meet the hits' loudest.
TEST(MixLevels, TwoHitsEndingARoundOverTheMusicStayBelowFullScale) {
    const Level hits = levelOf(mixOf([](SoundSystem& sound) {
        for (int player = 0; player < 2; ++player) {
            sound.playExplosion();
            sound.playHit();
        }
        sound.playCheer();
    }));
    const Level music = levelOf(mixOf([](SoundSystem& sound) { sound.playMusic(); }));
    EXPECT_GT(hits.peak, 0) << "the hits were heard";
    EXPECT_GT(music.peak, 0) << "the music was heard";
    EXPECT_EQ(hits.clipped, 0) << "the hits alone do not clip (peak " << hits.peak << ")";
    EXPECT_EQ(music.clipped, 0) << "the music alone does not clip (peak " << music.peak << ")";
    EXPECT_LT(hits.peak + music.peak, 0.97)
        << "the loudest hits over the loudest music stay below full scale: hits " << hits.peak << ", music "
        << music.peak;
    EXPECT_GT(hits.peak + music.peak, 0.8)
        << "and the game is not quieter than it needs to be: hits " << hits.peak << ", music " << music.peak;
}

} // namespace
