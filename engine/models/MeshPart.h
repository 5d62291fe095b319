#pragma once
// One drawable piece of a mesh: its vertices, texture coordinates, normals and triangles.
// An OBJ mesh has one part; an MD2 model has one part per key frame, all of whose parts share
// one triangle list and one texture coordinate list (held once, released with the last part).
#include <cstdint>
#include <memory>
#include <vector>

struct MeshPart {
    struct Vector3 {
        float x, y, z;
    };
    struct TexCoord {
        float s, t;
    };
    // All indices count from 0 and lie inside the part's lists (the loaders drop or reject others).
    struct Triangle {
        int32_t vertex[3]; // corners 1, 2, 3
        int32_t normal[3]; // unset (0) in an MD2 model, which has no normals
        int32_t texCoord[3];
    };
    using Triangles = std::vector<Triangle>;
    using TexCoords = std::vector<TexCoord>;

    static const int nameSize = 16; // 15 characters and the terminator

    std::shared_ptr<const Triangles> triangles = std::make_shared<const Triangles>();
    std::vector<Vector3> vertices;
    std::shared_ptr<const TexCoords> texCoords = std::make_shared<const TexCoords>();
    std::vector<Vector3> normals; // empty in an MD2 model
    int32_t materialIndex = -1;   // into the mesh's materials; -1 for none
    char name[nameSize] = {};     // "obj_mesh", or the MD2 frame name

    int triangleCount() const { return int(triangles->size()); }
    int vertexCount() const { return int(vertices.size()); }
    int texCoordCount() const { return int(texCoords->size()); }
    int normalCount() const { return int(normals.size()); }
    void setName(const char* text); // cut to 15 characters
};
