#pragma once
// The band of the march. Each call renders one note (or one drum hit) as a mono signal that
// starts at the note's onset and includes its release; gate lengths are in seconds.
#include "sounds/Synth.h"

#include <cstdint>
#include <vector>

Signal playBrass(double hz, double gateSeconds, float velocity, double brightness); // brightness 0..1
Signal playBell(double hz, float velocity);
Signal playBass(double hz, double gateSeconds, float velocity);
Signal playStab(const std::vector<int>& pitches, double gateSeconds, float velocity);
Signal playPad(const std::vector<int>& pitches, double gateSeconds, float velocity);

Signal playKick();
Signal playSnare(uint64_t seed); // each seed a slightly different stroke
Signal playHiHat(uint64_t seed);
Signal playCrash();
Signal playTimpani(double hz);
