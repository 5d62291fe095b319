// TGA images through the texture path: TGA has no signature, so only the .tga name selects it,
// and only TGA images get their red and blue exchanged.
#include "support/HiddenWindow.h"
#include "support/ImageUpload.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HiddenWindow::ensureOpen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageUpload::run(data, size, ".tga");
    return 0;
}
