#pragma once
// Encoders for the game's sound files. Both are deterministic: same samples, same bytes.
#include "sounds/Synth.h"

#include <cstdint>
#include <vector>

// A RIFF WAVE file: mono, 16-bit signed PCM at 44100 Hz; samples are clamped to -1..1.
std::vector<uint8_t> encodeWav16(const Signal& mono);

// An Ogg Vorbis file (VBR quality -0.1..1), stereo at 44100 Hz, with a fixed stream serial number
// so that the pages do not depend on a random choice. Both sides must be equally long.
std::vector<uint8_t> encodeOggVorbis(const StereoSignal& music, float quality, int serial, const char* title);
