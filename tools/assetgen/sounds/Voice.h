#pragma once
// A tiny source-filter voice: a glottal pulse train (Rosenberg shape, differentiated as the lips
// radiate it) plus breath noise, through three formant band-passes. Used for the hit grunt and
// for every voice of the crowd.
#include "common/Rng.h"
#include "sounds/StateVariableFilter.h"

// Formant centres in Hz; the vowel's colour.
struct Vowel {
    double f1, f2, f3;
};

Vowel mixVowels(const Vowel& a, const Vowel& b, double amount); // amount 0 gives a, 1 gives b

class Voice {
public:
    // jitter and shimmer: random change of each glottal period's length and strength
    // (0.01 = 1 %), which make a voice rough; seed keeps it deterministic.
    Voice(double jitter, double shimmer, uint64_t seed);

    // One sample: pitch in Hz, formants, breath 0..1 (share of noise in the source).
    float next(double pitchHz, const Vowel& vowel, double breath);

private:
    double glottalFlow(double phase) const;

    Rng rng;
    double jitter;
    double shimmer;
    double phase = 0.0;
    double periodScale = 1.0;
    double periodGain = 1.0;
    double lastFlow = 0.0;
    StateVariableFilter formants[3];
};
