#include "common/Files.h"
#include "generators.h"
#include "sounds/AudioFiles.h"
#include "sounds/Effects.h"

namespace {

struct Effect {
    const char* file;
    Signal (*make)();
};

const Effect kEffects[] = {
    {"fire.wav", makeLaunchWhoosh}, {"explodesm.wav", makeBang}, {"jump.wav", makeSpring},
    {"death.wav", makeGrunt},       {"ms_cheer.wav", makeCheer}, {"ms_buzzer.wav", makeBuzzer},
    {"clipfall.wav", makeClink},
};

} // namespace

void generateSounds(const GenContext& ctx) {
    const std::string folder = ctx.dataDir + "/sound";
    makeDirs(folder);
    for (const Effect& e : kEffects) writeBytes(folder + "/" + e.file, encodeWav16(e.make()));
}
