#pragma once
// Shared sample-level helpers for the sound generator: mono signals of floats in -1..1 at 44100 Hz.
#include <cstddef>
#include <vector>

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// The level every sound is written at, as a fraction of its own designed peak: the mixer adds
// what plays at once, and the loudest moment of the game (two hits at once that end a round: two
// explosions, two cries and the cheer, over the music's loudest moment) must stay below full
// scale, reaching about 0.9 of it. The sounds keep their balance among themselves.
constexpr float kGameLevel = 0.23f;

using Signal = std::vector<float>;

struct StereoSignal {
    Signal left;
    Signal right;
};

int samplesFor(double seconds);     // whole samples in a duration (seconds >= 0)
double timeOf(size_t sample);       // seconds from the start to a sample index
double midiToHz(double note);       // MIDI note number (69 = A4 = 440 Hz) to Hz
double decay(double t, double tau); // exp(-t / tau): 1 at t = 0, for t >= 0
double rise(double t, double tau);  // 1 - exp(-t / tau): 0 at t = 0, towards 1
float softClip(float x);            // tanh: smooth saturation, |result| < 1

// Adds src * gain into dst from sample offset on; dst grows when src runs past its end.
void mixInto(Signal& dst, const Signal& src, size_t offset, float gain);
// Scales s so that its largest magnitude becomes peak (0..1); a silent signal stays silent.
void normalizePeak(Signal& s, float peak);
// Linear fades at both ends (seconds) so that playback starts and stops without a click.
void fadeEdges(Signal& s, double fadeIn, double fadeOut);
