#include "sounds/Instruments.h"

#include "common/Rng.h"
#include "sounds/Oscillator.h"
#include "sounds/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace {

// Attack-sustain-release level: linear-ish rise, held while the gate is open, then a fall.
double gateLevel(double t, double attack, double gate, double release) {
    return rise(t, attack) * (t < gate ? 1.0 : decay(t - gate, release));
}

Signal sized(double gate, double release) {
    return Signal(size_t(samplesFor(gate + 6.0 * release)));
}

} // namespace

// Two detuned saws through a low-pass that opens on the attack, with a small pitch scoop and a
// vibrato that sets in on long notes: a plain synth brass.
Signal playBrass(double hz, double gate, float velocity, double brightness) {
    const double release = 0.06;
    Signal s = sized(gate, release);
    Oscillator a(0.0), b(0.37);
    StateVariableFilter tone(hz * 3.0, 0.9);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double vibrato =
            1.0 + 0.006 * std::sin(2.0 * kPi * 5.5 * t) * rise(std::max(0.0, t - 0.25), 0.15);
        const double pitch = hz * (1.0 - 0.015 * decay(t, 0.03)) * vibrato;
        const double opening = rise(t, 0.025) * (0.6 + 0.4 * decay(t, 0.2));
        tone.set(hz * (1.5 + (2.0 + 5.0 * brightness) * velocity * opening), 0.9);
        const float raw = 0.5f * (a.saw(pitch * 1.003) + b.saw(pitch * 0.997));
        s[i] = float(tone.process(raw).low * gateLevel(t, 0.012, gate, release) * velocity);
    }
    return s;
}

// Two-operator FM with a decaying index: bright strike, pure ring.
Signal playBell(double hz, float velocity) {
    Signal s(size_t(samplesFor(1.2)));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double index = 2.2 * decay(t, 0.15);
        const double modulator = std::sin(2.0 * kPi * hz * 3.5 * t);
        const double carrier = std::sin(2.0 * kPi * hz * t + index * modulator);
        s[i] = float(carrier * rise(t, 0.002) * decay(t, 0.35) * velocity);
    }
    return s;
}

// A saw with a plucked low-pass over a sine at the same pitch for weight.
Signal playBass(double hz, double gate, float velocity) {
    const double release = 0.03;
    Signal s = sized(gate, release);
    Oscillator saw, sub;
    StateVariableFilter tone(400.0, 1.1);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        tone.set(220.0 + 1100.0 * velocity * decay(t, 0.07), 1.1);
        const double body = tone.process(saw.saw(hz)).low + 0.6 * sub.sine(hz);
        s[i] = float(body * gateLevel(t, 0.004, gate, release) * velocity);
    }
    return s;
}

// Short square-wave chords with a snappy filter: the off-beat "pah".
Signal playStab(const std::vector<int>& pitches, double gate, float velocity) {
    const double release = 0.05;
    Signal s = sized(gate, release);
    std::vector<Oscillator> voices(pitches.size());
    StateVariableFilter tone(2000.0, 0.8);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        double sum = 0.0;
        for (size_t v = 0; v < pitches.size(); ++v)
            sum += voices[v].square(midiToHz(pitches[v]));
        tone.set(900.0 + 2600.0 * decay(t, 0.05), 0.8);
        s[i] = float(tone.process(float(sum / pitches.size())).low * gateLevel(t, 0.003, gate, release) *
                     decay(t, 0.25) * velocity);
    }
    return s;
}

// Slow, soft detuned saws held under the quieter sections.
Signal playPad(const std::vector<int>& pitches, double gate, float velocity) {
    const double release = 0.25;
    Signal s = sized(gate, release);
    std::vector<Oscillator> voices(pitches.size() * 2);
    for (size_t v = 0; v < voices.size(); ++v)
        voices[v] = Oscillator(0.13 * double(v));
    StateVariableFilter tone(1000.0, 0.7);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        double sum = 0.0;
        for (size_t v = 0; v < pitches.size(); ++v) {
            const double hz = midiToHz(pitches[v]);
            sum += voices[2 * v].saw(hz * 1.004) + voices[2 * v + 1].saw(hz * 0.996);
        }
        const double level = gateLevel(t, 0.12, gate, release) * (0.9 + 0.1 * std::sin(2.0 * kPi * 4.0 * t));
        s[i] = float(tone.process(float(sum / voices.size())).low * level * velocity);
    }
    return s;
}

// A sine dropping fast in pitch with a click on top.
Signal playKick() {
    Signal s(size_t(samplesFor(0.45)));
    Oscillator body;
    Rng rng(0x41C);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double pitch = 48.0 + 110.0 * decay(t, 0.035);
        const double click = rng.range(-1.0, 1.0) * decay(t, 0.003) * 0.4;
        s[i] = float(softClip(float(1.4 * body.sine(pitch) * decay(t, 0.22))) + click);
    }
    return s;
}

// Two drum-head tones under a burst of bright noise (the snares).
Signal playSnare(uint64_t seed) {
    Signal s(size_t(samplesFor(0.35)));
    Rng rng(seed);
    Oscillator head, overtone;
    StateVariableFilter wires(4500.0, 0.5);
    const double tightness = rng.range(0.9, 1.1);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double tone = (head.sine(185.0) + 0.5 * overtone.sine(330.0)) * decay(t, 0.045);
        const StateVariableFilter::Output n = wires.process(float(rng.range(-1.0, 1.0)));
        const double rattle = (1.2 * n.band + 0.3 * n.high) * decay(t, 0.085 * tightness);
        s[i] = float((0.7 * tone + rattle) * rise(t, 0.0008));
    }
    return s;
}

// High-passed noise, very short: a closed hi-hat.
Signal playHiHat(uint64_t seed) {
    Signal s(size_t(samplesFor(0.12)));
    Rng rng(seed);
    StateVariableFilter shimmer(8000.0, 0.9);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        s[i] = float(shimmer.process(float(rng.range(-1.0, 1.0))).high * decay(t, 0.022));
    }
    return s;
}

// Noise and a cluster of inharmonic squares, high-passed, with a long fall.
Signal playCrash() {
    Signal s(size_t(samplesFor(2.2)));
    Rng rng(0xC2A5);
    const double partials[] = {412.0, 587.0, 831.0, 1097.0, 1423.0, 1789.0};
    Oscillator metal[6];
    StateVariableFilter brightness(3500.0, 0.7);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        double clang = 0.0;
        for (int p = 0; p < 6; ++p)
            clang += metal[p].square(partials[p]);
        const double source = rng.range(-1.0, 1.0) + 0.15 * clang;
        s[i] = float(brightness.process(float(source)).high * rise(t, 0.001) * decay(t, 0.55));
    }
    return s;
}

// A tuned drum: the pitch sags after the strike, a fifth-ish overtone fades first.
Signal playTimpani(double hz) {
    Signal s(size_t(samplesFor(1.3)));
    Rng rng(uint64_t(hz * 100.0));
    Oscillator fundamental, overtone;
    StateVariableFilter mallet(900.0, 0.7);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double pitch = hz * (1.0 + 0.06 * decay(t, 0.04));
        const double tone =
            fundamental.sine(pitch) * decay(t, 0.45) + 0.4 * overtone.sine(pitch * 1.5) * decay(t, 0.2);
        const double strike = mallet.process(float(rng.range(-1.0, 1.0))).low * decay(t, 0.012);
        s[i] = float((tone + 1.5 * strike) * rise(t, 0.0015));
    }
    return s;
}
