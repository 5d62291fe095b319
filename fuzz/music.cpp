// The music file as the game reads it: checked whole, opened for streaming and started (with the
// dummy audio driver), then stopped.
#include "game/audio/SampleFile.h"
#include "game/audio/SoundDevice.h"
#include "support/DummyAudio.h"
#include "support/InputFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DummyAudio::open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = InputFile::write(data, size, "input.ogg");
    SampleFile file;
    if (!file.read(path.c_str())) return 0;
    Mix_Music* music = SoundDevice::loadMusic(file, path.c_str());
    SoundDevice::playMusic(music, 0);
    SoundDevice::freeMusic(music);
    return 0;
}
