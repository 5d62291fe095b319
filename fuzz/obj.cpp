// OBJ meshes: the blocks of vertices, texture coordinates, normals and faces.
#include "engine/models/ObjLoader.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjLoader::instance().loadFromText(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
