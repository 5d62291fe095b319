// Particle systems from .part files, with their texture uploaded, then run for a few frames so
// that the values read (counts, rates, ranges) are used as the game uses them.
#include "engine/render/ParticleSystem.h"
#include "support/HiddenWindow.h"
#include "support/InputFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HiddenWindow::ensureOpen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParticleSystem system(InputFile::write(data, size, "input.part").c_str());
    for (int frame = 0; frame < 3; ++frame)
        system.update(0.02f);
    return 0;
}
