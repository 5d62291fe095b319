// Sound samples (WAV and Ogg Vorbis; the shipped samples are WAV files) loaded
// as the game loads them, with the dummy audio driver.
#include "game/audio/SoundDevice.h"
#include "support/DummyAudio.h"
#include "support/InputFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DummyAudio::open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SoundDevice::freeSample(SoundDevice::loadSample(InputFile::write(data, size, "input.wav").c_str()));
    return 0;
}
