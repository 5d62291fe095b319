#pragma once
// A phase-accumulating oscillator. Saw and square are band-limited with PolyBLEP so that high
// notes do not alias audibly. Call one waveform per sample; the frequency may change every sample.
#include "sounds/Synth.h"

#include <cmath>

class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase(startPhase) {}

    float sine(double hz) { return float(std::sin(2.0 * kPi * step(hz))); }
    float saw(double hz) {
        const double p = step(hz);
        return float(2.0 * p - 1.0 - blep(p, hz / kSampleRate));
    }
    float square(double hz) {
        const double p = step(hz), dt = hz / kSampleRate;
        const double naive = p < 0.5 ? 1.0 : -1.0;
        return float(naive + blep(p, dt) - blep(std::fmod(p + 0.5, 1.0), dt));
    }

private:
    // Returns the phase for this sample and advances it by one sample at hz.
    double step(double hz) {
        const double p = phase;
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
        return p;
    }
    // Smooths the step of a waveform that jumps at phase 0 (dt: phase advance per sample).
    static double blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

    double phase;
};
