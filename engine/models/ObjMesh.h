#pragma once
// A static triangle mesh: parts drawn in order, each textured through its material or plain.
// Built by the loaders (ObjLoader, and Md2Loader for its subclass Md2Model); complete it with
// loadTextures() once a GL context is current, then draw() it in the caller's GL state
// (the caller sets colour and transformation).
#include "engine/models/Material.h"
#include "engine/models/MeshPart.h"

#include <vector>

class ObjMesh {
public:
    static const int nameSize = 256; // 255 characters and the terminator

    ObjMesh() = default;
    ObjMesh(const ObjMesh&) = delete;
    ObjMesh& operator=(const ObjMesh&) = delete;
    virtual ~ObjMesh() = default; // deletes the Texture objects; GL textures stay in the cache

    // Uploads every material's texture; one that cannot be loaded is deleted, and the parts
    // that used it draw untextured.
    void loadTextures();
    // All parts, each in one GL_TRIANGLES primitive with a normal, texture coordinate (when
    // textured) and vertex per corner. Allocates nothing.
    virtual void draw();

    void setParts(std::vector<MeshPart> newParts);
    void setMaterials(std::vector<Material> newMaterials);
    void setName(const char* text); // cut to 255 characters

    int partCount() const { return int(parts.size()); }
    const MeshPart& part(int index) const { return parts[size_t(index)]; } // 0 <= index < partCount()
    int materialCount() const { return int(materials.size()); }
    // The texture of material index (0 <= index < materialCount()), or null when it has none.
    const Texture* materialTexture(int index) const { return materials[size_t(index)].texture.get(); }
    const char* name() const { return meshName; } // "" for an OBJ mesh; the file path for an MD2 model

protected:
    // The texture the part is drawn with, or null when it draws untextured.
    Texture* textureOf(const MeshPart& meshPart) const;

    std::vector<MeshPart> parts;
    std::vector<Material> materials;

private:
    char meshName[nameSize] = {};
};
