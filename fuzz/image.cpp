// Images through the texture path under a .png name: SDL_image then tells the format by its
// contents (PNG, BMP and every other kind it knows), and the texture converts and uploads it.
#include "support/HiddenWindow.h"
#include "support/ImageUpload.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HiddenWindow::ensureOpen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageUpload::run(data, size, ".png");
    return 0;
}
