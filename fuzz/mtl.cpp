// Material libraries, read through the OBJ loader as the game reads them: named by an "mtllib"
// line before the first vertex.
#include "engine/models/ObjLoader.h"
#include "support/InputFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string library = InputFile::write(data, size, "input.mtl");
    ObjLoader::instance().loadFromText("mtllib " + library +
                                       "\nv 0 0 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\n");
    return 0;
}
