/*
 * Synthesises the game's sounds and writes them under the data directory: a table pairs each
 * effect's file name with its maker, one loop encodes them as WAV, and the music follows as Ogg
 * Vorbis.
 */
#include "common/Files.h"
#include "generators.h"
#include "sounds/AudioFiles.h"
#include "sounds/Effects.h"
#include "sounds/Music.h"

namespace {

struct Effect {
    const char* file;
    Signal (*make)();
};

// The loop in generateSounds takes everything from this table, so a new effect needs only a row
// here.
const Effect kEffects[] = {
    {"fire.wav", makeLaunchWhoosh}, {"explodesm.wav", makeBang},       {"jump.wav", makeSpring},
    {"death.wav", makeGrunt},       {"ms_cheer.wav", makeCheer},       {"ms_buzzer.wav", makeBuzzer},
    {"clipfall.wav", makeClink},    {"cluster.wav", makeClusterBurst}, {"dirt.wav", makeDirtThud},
    {"bounce.wav", makeRicochet},
};

} // namespace

void generateSounds(const GenContext& ctx) {
    const std::string folder = ctx.dataDir + "/sound";
    makeDirs(folder);
    // Each signal is a temporary, freed before the next effect is made.
    for (const Effect& e : kEffects)
        writeBytes(folder + "/" + e.file, encodeWav16(e.make()));
    // Fixed serial number: the stream's identity would otherwise be random, and the bytes with it.
    writeBytes(folder + "/met3.ogg", encodeOggVorbis(makeMusic(), 0.3f, 0x5A415052, "Topcu Marsi"));
}
