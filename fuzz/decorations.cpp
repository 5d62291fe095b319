// Decoration files: nine tokens a line, each decoration's texture uploaded.
#include "game/world/Terrain.h"
#include "support/HiddenWindow.h"
#include "support/InputFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HiddenWindow::ensureOpen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Terrain terrain;
    terrain.loadDecorations(InputFile::write(data, size, "input.deco").c_str());
    return 0;
}
