#pragma once
// Reads the narrow OBJ subset the game's meshes use into new ObjMesh objects: one block each of
// "v", "vt" and "vn" lines, then one block of "f v/vt/vn v/vt/vn v/vt/vn" lines, and at most one
// texture, the first "map_Kd" of a material library named by "mtllib" before the first vertex.
// Keeps no cache; loading does no GL work (the texture is uploaded by loadTextures()).
#include "engine/models/ObjMesh.h"

#include <memory>
#include <string>

class ObjLoader {
public:
    static constexpr int maxMaterialLibraries = 16; // "mtllib" lines beyond these are not read

    static ObjLoader& instance();

    // A new one-part mesh owned by the caller, or null when the file cannot be read (not a
    // regular file, or more than DataFile::modelLimit bytes: see DataFile). Lines are
    // read 254 characters at a time; empty and '#' lines are skipped. A block ends at the first
    // line of another kind; a missing block stays empty. Faces that point outside the lists, or
    // that do not give all nine indices, are dropped. Everything after the face block is ignored.
    std::unique_ptr<ObjMesh> load(const char* path) const;
    // The same from the file's text ("\r\n" counts as a line end). Material libraries are still
    // opened by their path, relative to the working directory.
    std::unique_ptr<ObjMesh> loadFromText(const std::string& text) const;

private:
    ObjLoader() = default;
};
