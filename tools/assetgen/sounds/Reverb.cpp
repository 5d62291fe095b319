/*
 * Feeds one mono sample to two independent banks, each summing eight parallel combs and passing
 * the sum through four all-passes. The delay lines carry state between calls, so samples must
 * arrive in order, one call each.
 */
#include "sounds/Reverb.h"

namespace {

// Mutually prime delays in samples at 44100 Hz; the right side is offset to widen the image.
const int kCombDelays[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int kAllPassDelays[] = {556, 441, 341, 225};
const int kStereoSpread = 23;
const float kAllPassFeedback = 0.5f;

} // namespace

Reverb::Reverb(double roomSize, double damping)
    : feedback(float(0.7 + 0.28 * roomSize)), damp(float(damping * 0.4)) {
    for (int side = 0; side < 2; ++side) {
        for (int d : kCombDelays) {
            Comb c;
            c.buffer.assign(std::size_t(d + side * kStereoSpread), 0.0f);
            combs[side].push_back(c);
        }
        for (int d : kAllPassDelays) {
            AllPass a;
            a.buffer.assign(std::size_t(d + side * kStereoSpread), 0.0f);
            allPasses[side].push_back(a);
        }
    }
}

float Reverb::runComb(Comb& c, float input) {
    // Reading before overwriting yields the value from exactly one buffer length ago.
    const float out = c.buffer[c.pos];
    c.store = out * (1.0f - damp) + c.store * damp;
    c.buffer[c.pos] = input + c.store * feedback;
    c.pos = (c.pos + 1) % c.buffer.size();
    return out;
}

// A single 1 comes out as -1 at once, then 1, 0.5, 0.25 at intervals of the delay.
float Reverb::runAllPass(AllPass& a, float input) {
    const float delayed = a.buffer[a.pos];
    a.buffer[a.pos] = input + delayed * kAllPassFeedback;
    a.pos = (a.pos + 1) % a.buffer.size();
    return delayed - input;
}

void Reverb::process(float input, float& left, float& right) {
    float out[2];
    const float scaled = input * 0.045f; // brings the eight summed combs near the input level
    for (int side = 0; side < 2; ++side) {
        float sum = 0.0f;
        for (Comb& c : combs[side])
            sum += runComb(c, scaled);
        for (AllPass& a : allPasses[side])
            sum = runAllPass(a, sum);
        out[side] = sum;
    }
    left = out[0];
    right = out[1];
}
