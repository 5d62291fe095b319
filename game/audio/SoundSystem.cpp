/*
 * Loads the game's sounds through SoundDevice, starts them by sample index and keeps the mixer's
 * volumes in step with the stored settings. The index runs through everything: values below Music
 * pick a decoded effect, while Music picks the stream that reads from musicFile. The play
 * functions for the eight samples go through play, which starts the sample, logs the start and
 * applies the volumes again. Special shots take a path of their own, with loading on first use and
 * no log entry. init has to come before any play, and close puts the pointers back to null.
 */
#include "game/audio/SoundSystem.h"

#include "game/audio/SoundDevice.h"
#include "game/world/ShotKind.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const int mixRate = 44100;
const int channelCount = 32;
const int anyFreeChannel = -1;

[[noreturn]] void exitWithFailure() {
    std::fflush(stdout);
    std::exit(1);
}

} // namespace

const char* const SoundSystem::samplePaths[sampleCount] = {
    "data/sound/fire.wav",     "data/sound/explodesm.wav", "data/sound/jump.wav",     "data/sound/death.wav",
    "data/sound/ms_cheer.wav", "data/sound/ms_buzzer.wav", "data/sound/clipfall.wav", "data/sound/met3.ogg",
};

void SoundSystem::init() {
    if (SoundDevice::isLinkedLibraryOlder()) {
        const SDL_version built = SoundDevice::builtVersion();
        std::printf("Error : You are using the wrong DLL version!  You should be using SDL_mixer %d.%d.%d\n",
                    built.major, built.minor, built.patch);
        exitWithFailure();
    }
    if (!SoundDevice::open(mixRate, channelCount)) {
        std::printf("%s\n", SoundDevice::errorText());
        exitWithFailure();
    }
    loadSamples();
    exitOnMissingSample();
}

// Every sample is tried before any is checked, so the error text is that of the last failure.
void SoundSystem::loadSamples() {
    // Music is the last index, so this covers 0 to 6 and the streamed sample is handled apart. A
    // music file that cannot be read leaves music null, which isLoaded then reports.
    for (int i = 0; i < Music; ++i)
        effects[i] = SoundDevice::loadSample(samplePaths[i]);
    if (musicFile.read(samplePaths[Music])) music = SoundDevice::loadMusic(musicFile, samplePaths[Music]);
}

bool SoundSystem::isLoaded(int index) const {
    return index == Music ? music != nullptr : effects[index] != nullptr;
}

void SoundSystem::exitOnMissingSample() const {
    for (int i = 0; i < sampleCount; ++i) {
        if (!isLoaded(i)) {
            std::printf("SDL_mixer ERROR: %s\n", SoundDevice::errorText());
            exitWithFailure();
        }
    }
}

// The body runs before the members are destroyed, so musicFile still holds its bytes while the
// music is freed. After close the pointer is null, which freeMusic ignores.
SoundSystem::~SoundSystem() {
    SoundDevice::freeMusic(music);
}

void SoundSystem::close() {
    for (Mix_Chunk*& effect : effects) {
        SoundDevice::freeSample(effect);
        effect = nullptr;
    }
    for (int k = 0; k < specialSoundCount; ++k) {
        SoundDevice::freeSample(specialSounds[k]);
        specialSounds[k] = nullptr;
        // Forgetting the attempt lets playSpecial load the sound again if it is asked for after a
        // close.
        specialTried[k] = false;
    }
    // The music must go before musicFile is replaced, because it streams from those bytes.
    SoundDevice::freeMusic(music);
    music = nullptr;
    musicFile = SampleFile();
    SoundDevice::close();
}

void SoundSystem::setMasterVolume(uint8_t volume) {
    masterVolume = volume;
    applyVolumes();
}

// The parameter music hides the member of the same name, so the stream cannot be reached by that
// name here.
void SoundSystem::setVolumes(int sound, int music) {
    soundPercent = std::clamp(sound, 0, 100);
    musicPercent = std::clamp(music, 0, 100);
    applyVolumes();
}

void SoundSystem::setMuted(bool mute) {
    muted = mute;
    applyVolumes();
}

// The mixer's volume of each kind: master (0..255) times the player's percentage, or silence.
void SoundSystem::applyVolumes() {
    const auto mixerVolume = [this](int percent) {
        // Multiplying before the one division keeps the precision: master 255 at 50 percent gives
        // 255 * 50 * 128 / 25500 = 64. The largest product, 3264000, fits an int easily.
        return muted ? 0 : masterVolume * percent * MIX_MAX_VOLUME / (255 * 100);
    };
    SoundDevice::setVolumes(mixerVolume(soundPercent), mixerVolume(musicPercent));
}

int SoundSystem::play(int index, int channel, bool loop) {
    const bool known = index >= 0 && index < sampleCount;
    const int playing = known ? start(index, channel, loop) : -1;
    // A failed start leaves no entry. The log is a ring: start number 16, counting from 0,
    // overwrites slot 0.
    if (playing >= 0) startLog[starts++ % startLogSize] = index;
    applyVolumes();
    return playing;
}

int SoundSystem::start(int index, int channel, bool loop) {
    // effects has no slot for Music, so that index must not reach the array. Music ignores the
    // channel, and its success is reported as 0 so that play counts it as a start.
    if (index != Music) return SoundDevice::playSample(effects[index], channel, loop);
    return SoundDevice::playMusic(music, loop ? -1 : 0) ? 0 : -1;
}

int SoundSystem::startedSample(int n) const {
    // After 20 starts, numbers 4 to 19 can still be asked for: 3 is refused because its slot now
    // holds number 19.
    if (n < 0 || n >= starts || n < starts - startLogSize) return -1;
    return startLog[n % startLogSize];
}

void SoundSystem::playFire() {
    play(Fire, anyFreeChannel, false);
}
void SoundSystem::playExplosion() {
    play(Explosion, anyFreeChannel, false);
}
void SoundSystem::playJump() {
    play(Jump, anyFreeChannel, false);
}
void SoundSystem::playHit() {
    play(Hit, anyFreeChannel, false);
}
void SoundSystem::playCheer() {
    play(Cheer, anyFreeChannel, false);
}
void SoundSystem::playBuzzer() {
    play(Buzzer, anyFreeChannel, false);
}
void SoundSystem::playPickup() {
    play(Pickup, anyFreeChannel, false);
}
void SoundSystem::playMusic() {
    play(Music, anyFreeChannel, false);
}

void SoundSystem::playSpecial(int kind) {
    static const char* const paths[specialSoundCount] = {"data/sound/cluster.wav", "data/sound/dirt.wav",
                                                         "data/sound/bounce.wav"};
    if (!isSpecial(kind)) return;
    // k indexes paths, specialSounds and specialTried alike, so the special kinds must be
    // consecutive and in the order of paths.
    const int k = kind - firstSpecial;
    if (!specialTried[k]) {
        // Set before the outcome is known, so a failed load is neither retried nor reported again
        // until close clears the flag.
        specialTried[k] = true;
        specialSounds[k] = SoundDevice::loadSample(paths[k]);
        if (!specialSounds[k])
            std::fprintf(stderr, "%s: %s; that special is silent\n", paths[k], SoundDevice::errorText());
    }
    if (specialSounds[k]) SoundDevice::playSample(specialSounds[k], anyFreeChannel, false);
    applyVolumes();
}

void SoundSystem::startMusic(MusicMode mode) {
    // Off starts nothing, but it does not stop music that is already playing.
    if (mode != MusicMode::Off) play(Music, anyFreeChannel, mode == MusicMode::Loop);
}
