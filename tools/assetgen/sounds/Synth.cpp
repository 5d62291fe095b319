/*
 * Stateless helpers that convert between seconds, samples and pitches, shape envelopes, and edit
 * signals in place in buffers the caller owns.
 */
#include "sounds/Synth.h"

#include <algorithm>
#include <cmath>

int samplesFor(double seconds) {
    return int(std::lround(seconds * kSampleRate));
}

double timeOf(size_t sample) {
    return double(sample) / kSampleRate;
}

double midiToHz(double note) {
    // Twelve semitones double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double decay(double t, double tau) {
    return std::exp(-t / tau);
}

double rise(double t, double tau) {
    return 1.0 - std::exp(-t / tau);
}

float softClip(float x) {
    return std::tanh(x);
}

void mixInto(Signal& dst, const Signal& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += src[i] * gain;
}

void normalizePeak(Signal& s, float peak) {
    float largest = 0.0f;
    for (float v : s)
        largest = std::max(largest, std::fabs(v));
    // Dividing by a zero peak would turn silence into NaN samples.
    if (largest == 0.0f) return;
    const float scale = peak / largest;
    for (float& v : s)
        v *= scale;
}

void fadeEdges(Signal& s, double fadeIn, double fadeOut) {
    // Both lengths are capped at the signal's, so on a short sound the fades overlap and their
    // gains multiply. A zero length skips its loop, and with it the division by zero.
    const size_t in = std::min(s.size(), size_t(samplesFor(fadeIn)));
    const size_t out = std::min(s.size(), size_t(samplesFor(fadeOut)));
    for (size_t i = 0; i < in; ++i)
        s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= float(i) / float(out);
}
