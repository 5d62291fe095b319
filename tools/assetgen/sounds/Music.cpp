/*
 * Turns the composed score into a finished stereo loop. Notes and chords are rendered at their own
 * pitch, length and velocity, while drum sounds are rendered at full strength and scaled when
 * placed; both are added at their beat into one dry stereo buffer and one mono room send. Once
 * everything is placed, the room is added and the mix is compressed, normalised, limited, folded
 * to whole bars and normalised again. That order matters, because the compressor and limiter work
 * against fixed levels and folding can raise the peak again.
 */
#include "sounds/Music.h"

#include "sounds/Instruments.h"
#include "sounds/Reverb.h"
#include "sounds/Score.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

const double kTailSeconds = 3.0; // releases and reverb that run past the last bar

// Where an instrument sits: level, stereo position (-1 left .. 1 right), share sent to the room.
struct Placement {
    float gain;
    float pan;
    float send;
};

const Placement kLead{0.40f, 0.0f, 0.22f};
const Placement kHarmony{0.17f, -0.35f, 0.25f};
const Placement kBells{0.07f, 0.4f, 0.4f};
const Placement kBass{0.34f, 0.0f, 0.0f};
const Placement kStabs{0.16f, 0.3f, 0.2f};
const Placement kPad{0.10f, -0.2f, 0.45f};
const Placement kKick{0.48f, 0.0f, 0.0f};
const Placement kSnare{0.32f, 0.05f, 0.18f};
const Placement kHiHat{0.10f, 0.35f, 0.05f};
const Placement kCrash{0.16f, -0.3f, 0.2f};
const Placement kTimpani{0.40f, -0.15f, 0.3f};

// The two dry channels and the send have the same length, so one index means the same instant in
// all three.
class Mixer {
public:
    Mixer(size_t length, double beatSeconds) : secondsPerBeat(beatSeconds) {
        out.left.assign(length, 0.0f);
        out.right.assign(length, 0.0f);
        send.assign(length, 0.0f);
    }

    double seconds(double beats) const { return beats * secondsPerBeat; }

    // Overlapping sounds simply add up. Whatever would run past the end of the buffers is dropped
    // without notice, so their length has to include the tail.
    void place(const Signal& sound, double beat, const Placement& p, float velocityGain = 1.0f) {
        const size_t at = size_t(samplesFor(seconds(beat)));
        // The factor sqrt(2) below makes the centre unity: pan 0 gives 45 degrees and a factor of
        // 1 on both sides, while pan -1 gives 1.41 left and 0 right.
        const double angle = (p.pan + 1.0) * kPi / 4.0; // equal-power pan
        const float g = p.gain * velocityGain;
        const float left = g * float(std::cos(angle) * std::sqrt(2.0));
        const float right = g * float(std::sin(angle) * std::sqrt(2.0));
        for (size_t i = 0; i < sound.size() && at + i < send.size(); ++i) {
            out.left[at + i] += sound[i] * left;
            out.right[at + i] += sound[i] * right;
            // The send follows gain and velocity but not pan, so the room is fed a mono sum.
            send[at + i] += sound[i] * g * p.send;
        }
    }

    // Runs the room over everything sent to it and returns the finished band.
    StereoSignal finish() {
        // The wet signal is added to the dry buffers in place, so calling finish twice would add
        // the room twice.
        Reverb room(0.62, 0.45);
        for (size_t i = 0; i < send.size(); ++i) {
            float left, right;
            room.process(send[i], left, right);
            out.left[i] += left;
            out.right[i] += right;
        }
        return out;
    }

private:
    double secondsPerBeat;
    StereoSignal out;
    Signal send;
};

// Velocity goes into the renderer here, so place keeps its default gain of 1; passing it there as
// well would apply it twice.
void placeNotes(Mixer& mix, const std::vector<ScoreNote>& notes, const Placement& p,
                Signal (*render)(double hz, double gate, float velocity)) {
    for (const ScoreNote& n : notes)
        mix.place(render(midiToHz(n.pitch), mix.seconds(n.beats), n.velocity), n.beat, p);
}

// Sounding for 92% of the written length separates repeated notes: one beat at 128 beats per
// minute lasts 0.469 s and is gated at 0.431 s.
Signal brightBrass(double hz, double gate, float velocity) {
    return playBrass(hz, gate * 0.92, velocity, 0.8);
}
Signal darkBrass(double hz, double gate, float velocity) {
    return playBrass(hz, gate * 0.92, velocity, 0.3);
}
Signal bell(double hz, double, float velocity) {
    return playBell(hz, velocity);
}

void placeChords(Mixer& mix, const std::vector<ScoreChord>& chords, const Placement& p,
                 Signal (*render)(const std::vector<int>&, double, float)) {
    for (const ScoreChord& c : chords)
        mix.place(render(c.pitches, mix.seconds(c.beats), c.velocity), c.beat, p);
}

// Drum sounds are rendered once (snares and hats in a few strokes, timpani per pitch) and reused.
void placeDrums(Mixer& mix, const std::vector<DrumHit>& hits) {
    const Signal kick = playKick(), crash = playCrash();
    const Signal snares[4] = {playSnare(11), playSnare(12), playSnare(13), playSnare(14)};
    const Signal hats[4] = {playHiHat(21), playHiHat(22), playHiHat(23), playHiHat(24)};
    std::map<int, Signal> timpani;
    size_t stroke = 0;
    for (const DrumHit& h : hits) {
        // Counts hits of every drum, so the snare or hat variant chosen depends on the order of
        // the whole hit list.
        ++stroke;
        switch (h.drum) {
        case Drum::Kick:
            mix.place(kick, h.beat, kKick, h.velocity);
            break;
        case Drum::Snare:
            mix.place(snares[stroke % 4], h.beat, kSnare, h.velocity);
            break;
        case Drum::HiHat:
            mix.place(hats[stroke % 4], h.beat, kHiHat, h.velocity);
            break;
        case Drum::Crash:
            mix.place(crash, h.beat, kCrash, h.velocity);
            break;
        case Drum::Timpani:
            if (!timpani.count(h.pitch)) timpani[h.pitch] = playTimpani(midiToHz(h.pitch));
            mix.place(timpani[h.pitch], h.beat, kTimpani, h.velocity);
            break;
        }
    }
}

// A gentle stereo-linked compressor: evens out the drums against the band before normalising.
void compress(StereoSignal& m, float threshold, float ratio) {
    const float attack = float(std::exp(-1.0 / (0.003 * kSampleRate)));
    const float release = float(std::exp(-1.0 / (0.15 * kSampleRate)));
    float envelope = 0.0f;
    for (size_t i = 0; i < m.left.size(); ++i) {
        const float level = std::max(std::fabs(m.left[i]), std::fabs(m.right[i]));
        // A rising level is followed within about 3 ms, a falling one over about 150 ms.
        const float coef = level > envelope ? attack : release;
        envelope = coef * envelope + (1.0f - coef) * level;
        // With threshold 0.3 and ratio 3, an envelope of 0.6 gives a gain of 2^(-2/3), about 0.63,
        // so 0.6 comes out near 0.38.
        const float gain = envelope > threshold ? std::pow(envelope / threshold, 1.0f / ratio - 1.0f) : 1.0f;
        m.left[i] *= gain;
        m.right[i] *= gain;
    }
}

// A look-ahead limiter: no sample ends above ceiling. The gain ramps down over 2 ms before a
// peak (so drum hits are not cut into) and recovers over about 80 ms.
void limit(StereoSignal& m, float ceiling) {
    const size_t n = m.left.size();
    const float attackStep = 1.0f / float(samplesFor(0.002));
    const float release = float(std::exp(-1.0 / (0.08 * kSampleRate)));
    std::vector<float> gain(n);
    // Walking backwards lets each sample prepare for the one after it. A peak of 1.0 under a
    // ceiling of 0.6 needs a gain of 0.6, and at about 1/88 per sample the ramp starts some 35
    // samples earlier.
    for (size_t i = n; i-- > 0;) {
        const float peak = std::max(std::fabs(m.left[i]), std::fabs(m.right[i]));
        const float needed = peak > ceiling ? ceiling / peak : 1.0f;
        gain[i] = i + 1 < n ? std::min(needed, gain[i + 1] + attackStep) : needed;
    }
    float current = 1.0f;
    for (size_t i = 0; i < n; ++i) {
        // The recovery heads for 1, but the minimum keeps the gain at or below what this sample
        // needs.
        current = std::min(gain[i], 1.0f - (1.0f - current) * release);
        m.left[i] *= current;
        m.right[i] *= current;
    }
}

// Adds what rings past the end onto the start, then cuts the file to whole bars.
void foldTail(Signal& s, size_t length) {
    // The tail must not be longer than the loop, or its excess would land past length and be cut
    // off.
    for (size_t i = length; i < s.size(); ++i)
        s[i - length] += s[i];
    s.resize(length);
}

void normalizeStereo(StereoSignal& m, float peak) {
    float largest = 0.0f;
    for (size_t i = 0; i < m.left.size(); ++i)
        largest = std::max({largest, std::fabs(m.left[i]), std::fabs(m.right[i])});
    // Silence has no peak to scale by and would divide by zero.
    if (largest == 0.0f) return;
    for (size_t i = 0; i < m.left.size(); ++i) {
        m.left[i] *= peak / largest;
        m.right[i] *= peak / largest;
    }
}

} // namespace

StereoSignal makeMusic() {
    const Score score = composeMarch();
    const double secondsPerBeat = 60.0 / score.beatsPerMinute;
    const size_t length = size_t(samplesFor(score.totalBeats * secondsPerBeat));
    // The score's 144 beats last 67.5 s; the extra 3 s exist only until foldTail wraps them round.
    Mixer mix(length + size_t(samplesFor(kTailSeconds)), secondsPerBeat);

    placeNotes(mix, score.lead, kLead, brightBrass);
    placeNotes(mix, score.harmony, kHarmony, darkBrass);
    placeNotes(mix, score.bells, kBells, bell);
    placeNotes(mix, score.bass, kBass, playBass);
    placeChords(mix, score.stabs, kStabs, playStab);
    placeChords(mix, score.pads, kPad, playPad);
    placeDrums(mix, score.drums);

    StereoSignal music = mix.finish();
    compress(music, 0.3f, 3.0f);
    // With the peak at 1, the limiter's 0.6 is relative to the loudest sample, whatever the level
    // of the mix.
    normalizeStereo(music, 1.0f);
    limit(music, 0.6f); // only the loudest drum hits reach it
    foldTail(music.left, length);
    foldTail(music.right, length);
    normalizeStereo(music, 0.84f * kGameLevel);
    return music;
}
