#pragma once
// The game's eight sound samples, loaded once at start-up and played one-shot per game event:
// seven effects decoded into memory, and the music, streamed from its file's bytes as it plays.
// Any start-up failure ends the program (exit code 1, one line on standard output).
#include "game/audio/MusicMode.h"
#include "game/audio/SampleFile.h"

#include <SDL_mixer.h>
#include <cstdint>

class SoundSystem {
public:
    // Sample indices, in loading order.
    enum Sample { Fire, Explosion, Jump, Hit, Cheer, Buzzer, Pickup, Music, sampleCount };
    static const char* const samplePaths[sampleCount]; // relative to the working directory

    SoundSystem() = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;
    ~SoundSystem(); // stops the music, which the mixer's thread reads from musicFile's bytes

    // Starts the sound and loads all eight samples; on failure prints why and exits with 1,
    // after every load has been tried. Call once, before any play.
    void init();
    // Frees the samples in index order and stops the sound; harmless when called again.
    void close();
    void setMasterVolume(uint8_t volume); // 255 is full volume
    // The player's volumes in percent (0..100; config.ini sound_volume and music_volume), on top
    // of the master volume; 100 leaves the sounds as made. Out-of-range values are clamped.
    void setVolumes(int soundPercent, int musicPercent);
    void setMuted(bool mute); // silences everything until unmuted, keeping the volumes
    bool isMuted() const { return muted; }

    // Plays sample `index` (0..7) on `channel` (-1: any free one), looping when `loop`.
    // Returns the playing channel (0 for the music, which streams outside the channels), or -1
    // when nothing plays (an index outside 0..7, no free channel). Either way the stored master
    // volume is applied again.
    int play(int index, int channel, bool loop);

    void playFire();
    void playExplosion();
    void playJump();
    void playHit();
    void playCheer();
    void playBuzzer();
    void playPickup();
    void playMusic(); // once, not looped
    // The sound of special shot `kind` (a ShotKind: the cluster's burst, the dirt bomb's heap, the
    // bouncing rocket's bounce), beside the eight samples: loaded when first played (a game
    // without specials never reads them); one that cannot be loaded says so once on standard
    // error and stays silent. Not counted among the starts.
    void playSpecial(int kind);
    void startMusic(MusicMode mode); // once, looped forever, or not at all

    // What was started, for whoever watches the game (tests, checks of a round): the number of
    // plays that started a sample since construction, and the sample index of the n-th of them
    // (counting from 0) while it is among the last startLogSize; otherwise -1.
    static const int startLogSize = 16;
    int startCount() const { return starts; }
    int startedSample(int n) const;

private:
    void loadSamples();
    void exitOnMissingSample() const;
    bool isLoaded(int index) const;
    int start(int index, int channel, bool loop);
    void applyVolumes();

    Mix_Chunk* effects[Music] = {}; // samples 0..6
    static const int specialSoundCount = 3;
    Mix_Chunk* specialSounds[specialSoundCount] = {};
    bool specialTried[specialSoundCount] = {};
    SampleFile musicFile; // the music's bytes, which it streams from
    Mix_Music* music = nullptr;
    uint8_t masterVolume = 255;
    int soundPercent = 100, musicPercent = 100;
    bool muted = false;
    int starts = 0;
    int startLog[startLogSize] = {}; // sample indices, the n-th start at n % startLogSize
};
