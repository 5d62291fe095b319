// Property files (config.ini, maps, particle systems, shader materials): the line reader and
// every kind of lookup.
#include "engine/resources/PropertyFile.h"
#include "support/InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PropertyFile file(InputFile::write(data, size, "input.ini").c_str());
    file.takeStatus();
    char value[PropertyFile::valueSize];
    for (const char* key : {"scrw", "host", "name", "h.0", "texture", "stages", "maxPartCount"}) {
        file.getString(key, value);
        file.getInt(key);
        file.getFloat(key);
    }
    return 0;
}
