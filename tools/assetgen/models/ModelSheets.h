#pragma once
// Preview sheets of the models (PNG files in the preview folder, never committed).
#include "common/Image.h"
#include "models/Md2File.h"
#include "models/ObjFile.h"

#include <string>

// The character as the game draws it (side view, tinted blue facing right and red facing left, no depth
// test, back faces culled), large and at true size, plus a lit three-quarter view and the skin.
void writeCharacterSheets(const std::string& previewDir, const Md2Mesh& mesh, const Image& skin);
// Lit three-quarter views of OBJ meshes with their textures.
void writeMeshSheet(const std::string& path, const std::vector<ObjMesh>& meshes,
                    const std::vector<const Image*>& textures);
