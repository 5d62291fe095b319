/*
 * Draws each part through the shared vertex batch and owns the materials that the parts refer to
 * by index. loadTextures() comes before drawing, and textureOf() is the one place where a material
 * index becomes a texture or null, for this class and its subclass alike.
 */
#include "engine/models/ObjMesh.h"

#include "engine/render/VertexBatch.h"

#include <GL/gl.h>
#include <cstdio>

void ObjMesh::loadTextures() {
    // Dropping a failed texture makes its pointer null, which textureOf() passes on, so drawing
    // needs no separate failure state.
    for (Material& material : materials)
        if (material.texture && !material.texture->upload()) material.texture.reset();
}

void ObjMesh::draw() {
    for (const MeshPart& meshPart : parts) {
        Texture* texture = textureOf(meshPart);
        if (texture) texture->begin();
        VertexBatch& batch = VertexBatch::shared();
        batch.begin(GL_TRIANGLES, texture ? texture->coordUnits() : 0);
        for (const MeshPart::Triangle& triangle : *meshPart.triangles) {
            for (int corner = 0; corner < 3; ++corner) {
                // Every corner looks up a normal, so a part with triangles needs a normal list;
                // MD2 parts have none and are drawn by their own override.
                const MeshPart::Vector3& normal = meshPart.normals[size_t(triangle.normal[corner])];
                batch.normal(normal.x, normal.y, normal.z);
                if (texture) {
                    const MeshPart::TexCoord& st = (*meshPart.texCoords)[size_t(triangle.texCoord[corner])];
                    batch.texCoord(st.s, st.t);
                }
                const MeshPart::Vector3& vertex = meshPart.vertices[size_t(triangle.vertex[corner])];
                batch.vertex(vertex.x, vertex.y, vertex.z);
            }
        }
        batch.end();
        if (texture) texture->end();
    }
}

void ObjMesh::setParts(std::vector<MeshPart> newParts) {
    parts = std::move(newParts);
}

void ObjMesh::setMaterials(std::vector<Material> newMaterials) {
    materials = std::move(newMaterials);
}

void ObjMesh::setName(const char* text) {
    std::snprintf(meshName, sizeof meshName, "%s", text);
}

Texture* ObjMesh::textureOf(const MeshPart& meshPart) const {
    // Covers both -1 for no material and an index into a list that was never filled.
    if (meshPart.materialIndex < 0 || meshPart.materialIndex >= materialCount()) return nullptr;
    return materials[size_t(meshPart.materialIndex)].texture.get();
}
