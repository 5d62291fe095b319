/*
 * Wraps SDL_mixer in static functions that keep no state of their own: whether the sound is open
 * is asked of the mixer itself. Both loaders pass a file's type and claimed size through one check
 * before the mixer reads it. Starting a sound or setting volumes has no effect until open
 * succeeds.
 */
#include "game/audio/SoundDevice.h"

#include "game/audio/SampleFile.h"

#include <SDL.h>

namespace {

const int bufferFrames = 1024;
const int stereo = 2;

bool isOpen() {
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

// A WAV or Ogg Vorbis file whose header fits it; otherwise false with the mixer's error set.
bool isSafeToLoad(const SampleFile& file, const char* path) {
    // The type goes first because claimProblem returns null for bytes that are neither WAV nor
    // Ogg, so they would pass the check below.
    if (!file.isWavOrOgg()) {
        Mix_SetError("Unrecognized sound file type");
        return false;
    }
    int mixRate = 0;
    Mix_QuerySpec(&mixRate, nullptr, nullptr);
    if (const char* problem = file.claimProblem(mixRate)) {
        Mix_SetError("%s: %s", path, problem);
        return false;
    }
    return true;
}

} // namespace

bool SoundDevice::isLinkedLibraryOlder() {
    return isOlder(*Mix_Linked_Version(), builtVersion());
}

bool SoundDevice::isOlder(const SDL_version& version, const SDL_version& than) {
    // Each version becomes one number: 1.2.9 gives 1209 and 1.2.12 gives 1212, so 1.2.9 is older.
    return SDL_VERSIONNUM(version.major, version.minor, version.patch) <
           SDL_VERSIONNUM(than.major, than.minor, than.patch);
}

SDL_version SoundDevice::builtVersion() {
    SDL_version built;
    SDL_MIXER_VERSION(&built);
    return built;
}

bool SoundDevice::open(int mixRate, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(mixRate, AUDIO_S16SYS, stereo, bufferFrames) != 0) {
        // Undoes the start above, so a failed open leaves nothing for close to undo.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(channels);
    return true;
}

void SoundDevice::close() {
    if (!isOpen()) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* SoundDevice::errorText() {
    return Mix_GetError();
}

// The mixer allocates what a header claims, so the claims are checked against the file first.
// A missing file keeps SDL's "Couldn't open <path>" as the error text.
Mix_Chunk* SoundDevice::loadSample(const char* path) {
    SampleFile file;
    if (!file.read(path) || !isSafeToLoad(file, path)) return nullptr;
    SDL_RWops* stream = file.stream();
    // The 1 has the mixer free the stream; the sample is decoded whole here, so `file` may go on
    // return.
    return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

Mix_Music* SoundDevice::loadMusic(SampleFile& file, const char* path) {
    if (!isSafeToLoad(file, path)) return nullptr;
    SDL_RWops* stream = file.keptStream();
    // The 0 leaves the stream to `file`, which keeps it for playback; MUS_NONE has the mixer tell
    // the type from the bytes.
    return stream ? Mix_LoadMUSType_RW(stream, MUS_NONE, 0) : nullptr;
}

void SoundDevice::freeMusic(Mix_Music* music) {
    if (music) Mix_FreeMusic(music);
}

bool SoundDevice::playMusic(Mix_Music* music, int loops) {
    return music && isOpen() && Mix_PlayMusic(music, loops) == 0;
}

void SoundDevice::freeSample(Mix_Chunk* sample) {
    if (sample) Mix_FreeChunk(sample);
}

int SoundDevice::playSample(Mix_Chunk* sample, int channel, bool loop) {
    if (!sample || !isOpen()) return -1;
    return Mix_PlayChannel(channel, sample, loop ? -1 : 0);
}

void SoundDevice::setVolumes(int effects, int music) {
    if (!isOpen()) return;
    Mix_Volume(-1, effects);
    Mix_VolumeMusic(music);
}
