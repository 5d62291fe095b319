#pragma once
// The sound library behind the game's few calls: SDL_mixer 1.2, standing in for the vendor
// library the sound system was written against. Samples are WAV or Ogg Vorbis files; playback
// is fire and forget on any free channel, overlapping allowed. Safe to call when not open.
#include "game/audio/SampleFile.h"

#include <SDL_mixer.h>
#include <cstdint>

class SoundDevice {
public:
    // True when the SDL_mixer we run with is older than the one we were built against.
    static bool isLinkedLibraryOlder();
    // Component-wise version order (1.2.9 is older than 1.2.12).
    static bool isOlder(const SDL_version& version, const SDL_version& than);
    static SDL_version builtVersion();

    // Starts SDL's audio and the mixer (16-bit stereo at mixRate Hz) with `channels` channels.
    // False on failure, with errorText() saying why.
    static bool open(int mixRate, int channels);
    static void close();            // harmless when not open
    static const char* errorText(); // the latest failure's text

    // The sample in a WAV or Ogg Vorbis file whose header fits the file, or null (errorText()
    // says why).
    static Mix_Chunk* loadSample(const char* path);
    static void freeSample(Mix_Chunk* sample); // stops its channels; null is ignored
    // Starts the sample on `channel` (-1: any free one), looping forever when `loop`.
    // Returns the channel, or -1 when nothing plays (no sample, no free channel, not open).
    static int playSample(Mix_Chunk* sample, int channel, bool loop);
    // Volumes of every channel and of the music, 0..MIX_MAX_VOLUME (128, unchanged sound).
    static void setVolumes(int effects, int music);

    // Music streams from `file` (read with SampleFile::read, kept until the music is freed)
    // as it plays, rather than being decoded whole. Null when the file is no WAV or Ogg Vorbis
    // file or its header claims more than it holds (errorText() says why).
    static Mix_Music* loadMusic(SampleFile& file, const char* path);
    static void freeMusic(Mix_Music* music); // stops it first; null is ignored
    // Starts the music from its beginning, `loops` times (-1: forever); false when it cannot.
    static bool playMusic(Mix_Music* music, int loops);
};
