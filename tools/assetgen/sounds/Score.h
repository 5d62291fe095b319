#pragma once
// The music played as the game starts: an original march in D minor at 128 beats a minute,
// 36 bars of 4 beats (67.5 s), whose last bar (on the dominant) leads back into its first.
#include <vector>

struct ScoreNote {
    double beat;    // start, in beats from the top
    double beats;   // length in beats
    int pitch;      // MIDI note number (60 = middle C)
    float velocity; // 0..1
};

struct ScoreChord {
    double beat;
    double beats;
    std::vector<int> pitches; // MIDI note numbers, low to high
    float velocity;
};

enum class Drum { Kick, Snare, HiHat, Crash, Timpani };

struct DrumHit {
    double beat;
    Drum drum;
    float velocity; // 0..1
    int pitch;      // MIDI note number; the timpani's only
};

struct Score {
    double beatsPerMinute;
    double totalBeats;
    std::vector<ScoreNote> lead;    // the tune
    std::vector<ScoreNote> harmony; // a second voice under the tune, in its restatement
    std::vector<ScoreNote> bells;   // the tune an octave up, in its restatement
    std::vector<ScoreNote> bass;
    std::vector<ScoreChord> stabs; // short off-beat chords: the "pah" of the march
    std::vector<ScoreChord> pads;  // held chords in the quieter sections
    std::vector<DrumHit> drums;
};

// Builds the whole piece; fails (exit 1) if a bar of the written score does not add up to 4 beats.
Score composeMarch();
