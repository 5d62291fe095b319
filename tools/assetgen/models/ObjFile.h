#pragma once
// Wavefront OBJ meshes in the narrow layout the game reads: a material library line, then one block
// each of vertices, texture coordinates and normals, then one block of triangles with v/vt/vn corners.
#include "models/Geometry.h"

#include <string>
#include <vector>

struct ObjFace {
    int vertex[3], texCoord[3], normal[3]; // 0-based, counter-clockwise seen from outside
};

struct ObjMesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> texCoords; // s to the right, t up from the bottom row of the texture
    std::vector<Vec3> normals;
    std::vector<ObjFace> faces;
};

// The OBJ text; libraryPath is written as is, and the game opens it relative to its working folder.
std::string encodeObj(const ObjMesh& mesh, const std::string& libraryPath, const std::string& title);
// A material library whose first (and only) map_Kd names texturePath.
std::string encodeMtl(const std::string& materialName, const std::string& texturePath);
// Reads an OBJ as the game does: blocks in their order, a block ending at the first line of another
// kind. Fails (ending the generator) when the layout or an index is wrong. libraryPath receives the
// material library named before the first vertex.
ObjMesh decodeObj(const std::string& text, const std::string& path, std::string& libraryPath);
// The texture path of a material library, as the game finds it: the first map_Kd line.
std::string mtlTexturePath(const std::string& text);
