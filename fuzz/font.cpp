// The .glf font: header, glyph table and texels.
#include "game/gui/FontFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FontFile font;
    font.parse(data, size);
    return 0;
}
