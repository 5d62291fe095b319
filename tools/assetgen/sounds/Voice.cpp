#include "sounds/Voice.h"

#include <cmath>

namespace {

// Formant widths as Q values and their levels: the first formant carries most of the energy.
const double kFormantQ[3] = {7.0, 10.0, 14.0};
const double kFormantGain[3] = {1.0, 0.55, 0.3};
const double kOpenShare = 0.45;  // share of a period in which the glottis opens
const double kCloseShare = 0.16; // share in which it closes (fast: the bright part)

} // namespace

Vowel mixVowels(const Vowel& a, const Vowel& b, double amount) {
    return {a.f1 + (b.f1 - a.f1) * amount, a.f2 + (b.f2 - a.f2) * amount, a.f3 + (b.f3 - a.f3) * amount};
}

Voice::Voice(double jitterAmount, double shimmerAmount, uint64_t seed)
    : rng(seed), jitter(jitterAmount),
      shimmer(shimmerAmount), formants{
                                  {500.0, kFormantQ[0]}, {1500.0, kFormantQ[1]}, {2500.0, kFormantQ[2]}} {}

double Voice::glottalFlow(double p) const {
    if (p < kOpenShare) return 0.5 * (1.0 - std::cos(kPi * p / kOpenShare));
    if (p < kOpenShare + kCloseShare) return std::cos(0.5 * kPi * (p - kOpenShare) / kCloseShare);
    return 0.0;
}

float Voice::next(double pitchHz, const Vowel& vowel, double breath) {
    phase += pitchHz * periodScale / kSampleRate;
    if (phase >= 1.0) {
        phase -= 1.0;
        periodScale = 1.0 + jitter * rng.range(-1.0, 1.0);
        periodGain = 1.0 + shimmer * rng.range(-1.0, 1.0);
    }
    const double flow = glottalFlow(phase);
    const double radiated = (flow - lastFlow) * kSampleRate / (pitchHz * 6.0) * periodGain;
    lastFlow = flow;
    const double noise = rng.range(-1.0, 1.0) * (0.3 + flow);
    const float source = float(radiated * (1.0 - breath) + noise * breath);

    const double centres[3] = {vowel.f1, vowel.f2, vowel.f3};
    float out = 0.0f;
    for (int i = 0; i < 3; ++i) {
        formants[i].set(centres[i], kFormantQ[i]);
        out += float(kFormantGain[i]) * formants[i].process(source).band;
    }
    return out;
}
