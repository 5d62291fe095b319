#pragma once
// A small stereo room (parallel damped combs into series all-passes, the classic Schroeder
// layout). Wet signal only: the caller mixes it with the dry sound.
#include <cstddef>
#include <vector>

class Reverb {
public:
    // roomSize 0..1 (longer tail when larger), damping 0..1 (darker tail when larger).
    Reverb(double roomSize, double damping);

    // One mono input sample in, one wet sample per side out.
    void process(float input, float& left, float& right);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> buffer;
        std::size_t pos = 0;
    };

    float runComb(Comb& c, float input);
    static float runAllPass(AllPass& a, float input);

    float feedback;
    float damp;
    std::vector<Comb> combs[2];
    std::vector<AllPass> allPasses[2];
};
