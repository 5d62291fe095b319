#pragma once
// The game's sound effects, each synthesised from oscillators, noise and filters with a fixed
// seed. Mono, 44100 Hz, peak-normalised, faded at both ends.
#include "sounds/Synth.h"

Signal makeLaunchWhoosh(); // fire.wav: a rocket leaving the launcher, ~0.9 s
Signal makeBang();         // explodesm.wav: a small explosion, ~1.3 s
Signal makeSpring();       // jump.wav: a springy boing, ~0.5 s
Signal makeGrunt();        // death.wav: a man's pained grunt when hit, ~0.5 s
Signal makeCheer();        // ms_cheer.wav: a crowd cheering and clapping, ~2.6 s
Signal makeBuzzer();       // ms_buzzer.wav: an electric buzzer, ~0.8 s
Signal makeClink();        // clipfall.wav: a small metal clip dropping and bouncing, ~0.5 s
Signal makeClusterBurst(); // cluster.wav: a cluster bomb's pop and its bomblets' crackle, ~0.9 s
Signal makeDirtThud();     // dirt.wav: a heavy clod of earth landing and settling, ~0.9 s
Signal makeRicochet();     // bounce.wav: a rubber-nosed rocket's boing and metal ring off the ground, ~0.6 s
