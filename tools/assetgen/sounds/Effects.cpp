#include "sounds/Effects.h"

#include "common/Rng.h"
#include "sounds/Oscillator.h"
#include "sounds/Reverb.h"
#include "sounds/StateVariableFilter.h"
#include "sounds/Voice.h"

#include <algorithm>
#include <cmath>

namespace {

// Adds a wet room to s (the tail grows s by tailSeconds).
void addRoom(Signal& s, double roomSize, double damping, float wet, double tailSeconds) {
    Reverb room(roomSize, damping);
    s.resize(s.size() + size_t(samplesFor(tailSeconds)), 0.0f);
    for (float& v : s) {
        float left, right;
        room.process(v, left, right);
        v += wet * 0.5f * (left + right);
    }
}

// peak: the effect's level beside the others, before the whole game is brought to kGameLevel.
void finish(Signal& s, float peak) {
    normalizePeak(s, peak * kGameLevel);
    fadeEdges(s, 0.001, 0.03);
}

} // namespace

// Band-passed noise whose centre rises fast as the rocket leaves and falls as it goes away,
// over a low thrust rumble and a short pop from the tube.
Signal makeLaunchWhoosh() {
    Rng rng(0xF17E);
    Signal s(size_t(samplesFor(0.9)));
    StateVariableFilter hiss(400.0, 2.2), rumble(180.0, 0.8);
    Oscillator pop;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double centre = 350.0 + 3200.0 * rise(t, 0.07) * decay(t, 0.55);
        hiss.set(centre, 2.2);
        const float noise = float(rng.range(-1.0, 1.0));
        const double whoosh = hiss.process(noise).band * 1.3 * rise(t, 0.02) * decay(t, 0.3);
        const double thrust = rumble.process(noise).low * 1.6 * rise(t, 0.01) * decay(t, 0.18);
        const double popHz = 55.0 + 90.0 * decay(t, 0.03);
        const double tube = pop.sine(popHz) * 0.5 * decay(t, 0.045);
        s[i] = softClip(float(1.3 * (whoosh + thrust + tube)));
    }
    finish(s, 0.8f);
    return s;
}

// A broadband crack, a body of noise whose low-pass closes as the blast dies, a falling
// low thump, debris crackle, and a small room.
Signal makeBang() {
    Rng rng(0xB0B);
    Signal s(size_t(samplesFor(1.1)));
    StateVariableFilter body(8000.0, 0.8), crackle(2500.0, 3.0);
    Oscillator thump;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double noise = rng.range(-1.0, 1.0);
        const double crack = noise * decay(t, 0.010);
        body.set(140.0 + 7000.0 * decay(t, 0.09), 0.8);
        const double blast = body.process(float(noise)).low * 1.6 * rise(t, 0.002) * decay(t, 0.33);
        const double boom = thump.sine(32.0 + 75.0 * decay(t, 0.25)) * decay(t, 0.3);
        const double debrisChance = 0.02 * decay(t, 0.2) * (t > 0.04 ? 1.0 : 0.0);
        const double grit = rng.unit() < debrisChance ? rng.range(-1.0, 1.0) : 0.0;
        const double debris = crackle.process(float(grit)).band;
        s[i] = softClip(float(1.6 * (crack + blast + 0.9 * boom + debris)));
    }
    addRoom(s, 0.55, 0.5, 0.25f, 0.25);
    finish(s, 0.9f);
    return s;
}

// A bright tone whose pitch climbs while a fast, dying wobble makes it "boing", through a
// resonant low-pass that follows the pitch, with a metallic twang at the start.
Signal makeSpring() {
    Signal s(size_t(samplesFor(0.45)));
    Oscillator tone, body, twangLow, twangHigh;
    StateVariableFilter resonance(600.0, 4.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double wobble = 1.0 + 0.3 * decay(t, 0.25) * std::sin(2.0 * kPi * 15.0 * t);
        const double pitch = (170.0 + 230.0 * rise(t, 0.1)) * wobble;
        resonance.set(pitch * 3.2, 4.0);
        const double voiced = resonance.process(tone.saw(pitch)).low * 0.5 + body.sine(pitch);
        const double twang = (twangLow.sine(1250.0) + 0.6 * twangHigh.sine(2710.0)) * 0.3 * decay(t, 0.025);
        s[i] = float((voiced * decay(t, 0.12) + twang) * rise(t, 0.003));
    }
    finish(s, 0.7f);
    return s;
}

// A man's "ugh": a rough glottal voice pushed out hard, pitch dropping fast, vowel closing
// from "uh" towards "oo", a breathy onset and tail.
Signal makeGrunt() {
    Signal s(size_t(samplesFor(0.42)));
    Voice voice(0.05, 0.35, 0x6AA7);
    const Vowel uh{640.0, 1190.0, 2390.0}, oo{420.0, 900.0, 2300.0};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double pitch = 80.0 + 100.0 * decay(t, 0.09);
        const Vowel vowel = mixVowels(uh, oo, rise(t, 0.15));
        const double breath = 0.12 + 0.5 * decay(t, 0.02) + 0.4 * rise(std::max(0.0, t - 0.2), 0.08);
        const double level = rise(t, 0.01) * (t < 0.16 ? 1.0 : decay(t - 0.16, 0.07));
        s[i] = float(voice.next(pitch, vowel, breath) * level);
    }
    finish(s, 0.85f);
    return s;
}

namespace {

// One cheering voice of the crowd: "yeah" or "hooray", starting at a random moment.
void addCrowdVoice(Signal& s, Rng& rng, uint64_t seed) {
    const bool high = rng.unit() < 0.45;
    const double basePitch = high ? rng.range(210.0, 330.0) : rng.range(115.0, 180.0);
    const double formantScale = high ? 1.17 : 1.0;
    const Vowel ye{390.0 * formantScale, 2100.0 * formantScale, 2800.0 * formantScale};
    const Vowel ah{760.0 * formantScale, 1300.0 * formantScale, 2600.0 * formantScale};
    const Vowel oo{330.0 * formantScale, 850.0 * formantScale, 2400.0 * formantScale};
    const Vowel& first = rng.unit() < 0.6 ? ye : oo;
    const size_t start = size_t(samplesFor(rng.range(0.0, 0.45)));
    const double length = rng.range(1.1, 2.0);
    const double gain = rng.range(0.4, 1.0);
    const double vibratoHz = rng.range(4.5, 6.5);
    const double glide = rng.range(0.08, 0.25);
    Voice voice(0.015, 0.1, seed);
    const size_t count = size_t(samplesFor(length + 0.35));
    for (size_t i = 0; i < count && start + i < s.size(); ++i) {
        const double t = timeOf(i);
        const double contour = 1.0 + glide * rise(t, 0.12) - 0.12 * t;
        const double pitch = basePitch * contour * (1.0 + 0.025 * std::sin(2.0 * kPi * vibratoHz * t));
        const Vowel vowel = mixVowels(first, ah, rise(t, 0.09));
        const double level = rise(t, 0.06) * (t < length ? 1.0 : decay(t - length, 0.1));
        s[start + i] += float(voice.next(pitch, vowel, 0.25) * level * gain);
    }
}

// Hand claps: short bursts of band-passed noise, thickest while the cheer peaks.
void addApplause(Signal& s, Rng& rng) {
    StateVariableFilter clapTone(1500.0, 1.2);
    double clapAge = 1.0, clapGain = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double rate = 70.0 * rise(t, 0.25) * (t < 1.7 ? 1.0 : decay(t - 1.7, 0.35));
        if (rng.unit() < rate / kSampleRate) {
            clapAge = 0.0;
            clapGain = rng.range(0.3, 1.0);
            clapTone.set(rng.range(900.0, 2400.0), 1.2);
        }
        const double burst = rng.range(-1.0, 1.0) * clapGain * decay(clapAge, 0.006);
        s[i] += 2.4f * clapTone.process(float(burst)).band;
        clapAge += 1.0 / kSampleRate;
    }
}

// A finger whistle gliding up, then down.
void addWhistle(Signal& s, double startSeconds, double pitchHz) {
    Oscillator whistle;
    const size_t start = size_t(samplesFor(startSeconds));
    const size_t count = size_t(samplesFor(0.9));
    for (size_t i = 0; i < count && start + i < s.size(); ++i) {
        const double t = timeOf(i);
        const double bend = 1.0 + 0.35 * std::sin(kPi * std::min(t / 0.9, 1.0)) - 0.1 * rise(t, 0.05);
        const double level = rise(t, 0.03) * (t < 0.75 ? 1.0 : decay(t - 0.75, 0.04));
        s[start + i] += float(0.06 * whistle.sine(pitchHz * bend) * level);
    }
}

} // namespace

// Thirty-odd voices shouting, a noisy roar beneath them, applause and a whistle, in a hall.
Signal makeCheer() {
    Rng rng(0xC4EE5);
    Signal s(size_t(samplesFor(2.45)));
    for (int v = 0; v < 34; ++v)
        addCrowdVoice(s, rng, 0x1000u + uint64_t(v));
    Signal roar(s.size());
    StateVariableFilter roarTone(900.0, 0.6);
    for (size_t i = 0; i < roar.size(); ++i) {
        const double t = timeOf(i);
        const double swell = rise(t, 0.2) * (t < 1.6 ? 1.0 : decay(t - 1.6, 0.3));
        roar[i] = float(roarTone.process(float(rng.range(-1.0, 1.0))).band * swell * 0.9);
    }
    mixInto(s, roar, 0, 1.0f);
    normalizePeak(s, 0.6f); // claps and whistle are mixed at fixed levels against this
    addApplause(s, rng);
    addWhistle(s, 0.35, 1900.0);
    addWhistle(s, 1.05, 2300.0);
    addRoom(s, 0.8, 0.4, 0.45f, 0.2);
    finish(s, 0.8f);
    return s;
}

// Two beating square/saw tones at a low pitch, clipped hard and rattled by the mains hum,
// through a band-pass like a small horn.
Signal makeBuzzer() {
    Signal s(size_t(samplesFor(0.8)));
    Oscillator a, b, c, hum;
    StateVariableFilter horn(1100.0, 0.9);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double raw = a.square(118.0) + 0.8 * b.saw(119.3) + 0.4 * c.square(177.0);
        const double rattle = 0.8 + 0.2 * hum.square(50.0);
        const float buzz = softClip(float(2.5 * raw * rattle));
        const StateVariableFilter::Output f = horn.process(buzz);
        const double gate = rise(t, 0.004) * (t < 0.72 ? 1.0 : decay(t - 0.72, 0.015));
        s[i] = float((f.band * 1.2 + f.low * 0.35) * gate);
    }
    finish(s, 0.6f);
    return s;
}

namespace {

// One impact of the clip: a tick of noise and a handful of inharmonic ringing modes.
void addImpact(Signal& s, Rng& rng, double atSeconds, double strength) {
    const double modeHz[] = {2350.0, 3890.0, 5270.0, 6810.0, 8420.0};
    const double modeTau[] = {0.09, 0.065, 0.045, 0.03, 0.02};
    double modeGain[5];
    Oscillator modes[5];
    for (int m = 0; m < 5; ++m)
        modeGain[m] = rng.range(0.3, 1.0) / (1.0 + 0.4 * m);
    const double detune = rng.range(0.985, 1.015);
    StateVariableFilter tick(6000.0, 0.7);
    const size_t start = size_t(samplesFor(atSeconds));
    for (size_t i = 0; start + i < s.size(); ++i) {
        const double t = timeOf(i);
        double ring = 0.0;
        for (int m = 0; m < 5; ++m)
            ring += modeGain[m] * modes[m].sine(modeHz[m] * detune) * decay(t, modeTau[m] * strength);
        const double click = tick.process(float(rng.range(-1.0, 1.0))).high * decay(t, 0.0015);
        s[start + i] += float(strength * (ring * rise(t, 0.0004) + 0.8 * click));
    }
}

} // namespace

// The clip lands, bounces twice and settles: four impacts closer and weaker each time.
Signal makeClink() {
    Rng rng(0xC11F);
    Signal s(size_t(samplesFor(0.55)));
    addImpact(s, rng, 0.0, 1.0);
    addImpact(s, rng, 0.115, 0.55);
    addImpact(s, rng, 0.195, 0.3);
    addImpact(s, rng, 0.245, 0.15);
    finish(s, 0.75f);
    return s;
}

// A hollow pop as the casing opens, then a scatter of small cracks from the bomblets flying apart.
Signal makeClusterBurst() {
    Rng rng(0xC1A5);
    Signal s(size_t(samplesFor(0.9)));
    StateVariableFilter body(3000.0, 0.9), crack(3500.0, 2.0);
    Oscillator pop;
    double crackAge = 1.0, crackGain = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double noise = rng.range(-1.0, 1.0);
        body.set(200.0 + 3500.0 * decay(t, 0.05), 0.9);
        const double puff = body.process(float(noise)).low * 1.4 * rise(t, 0.001) * decay(t, 0.12);
        const double hollow = pop.sine(140.0 + 260.0 * decay(t, 0.03)) * 0.8 * decay(t, 0.07);
        const double rate = 45.0 * (t > 0.05 ? decay(t - 0.05, 0.3) : 0.0);
        if (rng.unit() < rate / kSampleRate) {
            crackAge = 0.0;
            crackGain = rng.range(0.3, 0.9);
            crack.set(rng.range(1800.0, 5200.0), 2.0);
        }
        const double snap =
            crack.process(float(rng.range(-1.0, 1.0) * crackGain * decay(crackAge, 0.004))).band;
        crackAge += 1.0 / kSampleRate;
        s[i] = softClip(float(1.5 * (puff + hollow + 2.2 * snap)));
    }
    addRoom(s, 0.5, 0.5, 0.2f, 0.2);
    finish(s, 0.8f);
    return s;
}

// A deep, soft thump with no crack, then the rustle of loose earth and pebbles settling.
Signal makeDirtThud() {
    Rng rng(0xD127);
    Signal s(size_t(samplesFor(0.9)));
    StateVariableFilter thudTone(400.0, 0.7), rustle(1800.0, 0.8);
    Oscillator thump;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double noise = rng.range(-1.0, 1.0);
        thudTone.set(90.0 + 500.0 * decay(t, 0.04), 0.7);
        const double thud = thudTone.process(float(noise)).low * 1.8 * rise(t, 0.003) * decay(t, 0.12);
        const double boom = thump.sine(45.0 + 40.0 * decay(t, 0.08)) * decay(t, 0.16);
        const double grit = rng.unit() < 0.08 * decay(t, 0.3) ? rng.range(-1.0, 1.0) : 0.0;
        const double settle = rustle.process(float(noise * 0.25 + grit)).band * rise(t, 0.05) * decay(t, 0.3);
        s[i] = softClip(float(1.4 * (thud + boom + 0.9 * settle)));
    }
    finish(s, 0.85f);
    return s;
}

// A springy rubber boing under a bright metal ring that glides down, as the rocket kicks off.
Signal makeRicochet() {
    Signal s(size_t(samplesFor(0.6)));
    Oscillator boing, ring, ringHigh;
    StateVariableFilter resonance(800.0, 5.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double wobble = 1.0 + 0.25 * decay(t, 0.2) * std::sin(2.0 * kPi * 22.0 * t);
        const double pitch = (260.0 - 90.0 * rise(t, 0.3)) * wobble;
        resonance.set(pitch * 4.0, 5.0);
        const double rubberTone = (resonance.process(boing.saw(pitch)).low * 0.6) * decay(t, 0.16);
        const double glide = 3400.0 - 1500.0 * rise(t, 0.25);
        const double metal = (ring.sine(glide) + 0.5 * ringHigh.sine(glide * 1.51)) * 0.35 * decay(t, 0.18);
        s[i] = float((rubberTone + metal) * rise(t, 0.002));
    }
    finish(s, 0.7f);
    return s;
}
