// config.ini as the program reads it, ranges and fall-backs included.
#include "game/Settings.h"
#include "support/InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings settings;
    settings.read(InputFile::write(data, size, "config.ini").c_str());
    return 0;
}
