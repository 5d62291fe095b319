// Map files as the terrain loads them (ground texture and decorations included), then the
// height field queried across the whole field and beyond its edges.
#include "game/world/Terrain.h"
#include "support/HiddenWindow.h"
#include "support/InputFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HiddenWindow::ensureOpen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Terrain terrain;
    terrain.loadMap(InputFile::write(data, size, "input.map").c_str());
    for (float x = -1; x <= 21; x += 0.25f)
        terrain.heightAt(x);
    return 0;
}
