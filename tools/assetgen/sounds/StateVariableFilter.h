#pragma once
// Two-pole state-variable filter (trapezoidal form): stays stable when its cutoff moves every
// sample, which the sweeps of the effects rely on. Gives low-, band- and high-pass at once.
#include "sounds/Synth.h"

#include <algorithm>
#include <cmath>

class StateVariableFilter {
public:
    struct Output {
        float low;
        float band; // unity gain at the cutoff
        float high;
    };

    StateVariableFilter(double cutoffHz, double q) { set(cutoffHz, q); }

    // cutoffHz is kept between 10 Hz and just below Nyquist; q > 0 (0.707 flat, larger rings).
    void set(double cutoffHz, double q) {
        const double fc = std::clamp(cutoffHz, 10.0, 0.49 * kSampleRate);
        g = std::tan(kPi * fc / kSampleRate);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    Output process(float input) {
        const double v3 = input - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return {float(v2), float(k * v1), float(input - k * v1 - v2)};
    }

private:
    double g = 0.0, k = 1.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double ic1 = 0.0, ic2 = 0.0;
};
