#include "game/audio/SoundDevice.h"

#include "engine/resources/FileLookup.h"
#include "game/audio/SampleFile.h"

#include <SDL.h>

namespace {

const int bufferFrames = 1024;
const int stereo = 2;

bool isOpen() {
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

} // namespace

bool SoundDevice::isLinkedLibraryOlder() {
    return isOlder(*Mix_Linked_Version(), builtVersion());
}

bool SoundDevice::isOlder(const SDL_version& version, const SDL_version& than) {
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
    if (!file.read(FileLookup::pathToOpen(path).c_str())) return nullptr;
    if (!file.isWavOrOgg()) {
        Mix_SetError("Unrecognized sound file type");
        return nullptr;
    }
    if (const char* problem = file.claimProblem()) {
        Mix_SetError("%s: %s", path, problem);
        return nullptr;
    }
    SDL_RWops* stream = file.stream();
    return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

void SoundDevice::freeSample(Mix_Chunk* sample) {
    if (sample) Mix_FreeChunk(sample);
}

int SoundDevice::playSample(Mix_Chunk* sample, int channel, bool loop) {
    if (!sample || !isOpen()) return -1;
    return Mix_PlayChannel(channel, sample, loop ? -1 : 0);
}

void SoundDevice::setMasterVolume(uint8_t volume) {
    if (isOpen()) Mix_Volume(-1, volume * MIX_MAX_VOLUME / 255);
}
