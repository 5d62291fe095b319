#include "engine/render/VertexBatch.h"

#include "engine/app/GlExtensions.h"

#include <algorithm>

namespace {

// Switches the client side's texture unit where the GL can (one unit otherwise).
void clientUnit(int unit) {
    if (torva::glClientActiveTextureARB) torva::glClientActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
}

} // namespace

VertexBatch& VertexBatch::shared() {
    static VertexBatch batch;
    return batch;
}

void VertexBatch::begin(GLenum drawnMode, int coordUnits) {
    mode = drawnMode;
    units = std::clamp(coordUnits, 0, torva::glClientActiveTextureARB ? maxCoordUnits : 1);
    count = 0;
    coloured = textured = withNormals = false;
}

bool VertexBatch::makeRoom() {
    if (!splits()) return false;
    flush();
    return true;
}

// Each field is written once, from the arguments: copying a vertex just written, or `current`
// just set field by field, would read back stores still on their way and stall on each.
void VertexBatch::stripQuad(const float (&xyz)[4][3], const float (&st)[4][2], const float* rgba) {
    static const int strip[6] = {0, 1, 2, 2, 1, 3};
    if (count > capacity - 6) flush();
    for (int index : strip) {
        Vertex& v = vertices[count++];
        std::memcpy(v.position, xyz[index], sizeof v.position);
        std::memcpy(v.colour, rgba, sizeof v.colour);
        std::memcpy(v.coord, st[index], sizeof v.coord);
        std::memcpy(v.normal, current.normal, sizeof v.normal);
    }
    std::memcpy(current.colour, rgba, sizeof current.colour);
    std::memcpy(current.coord, st[3], sizeof current.coord);
    coloured = textured = true;
}

void VertexBatch::end() {
    flush();
    restoreCurrent();
}

void VertexBatch::centredQuad(float halfWidth, float halfHeight, int coordUnits) {
    begin(GL_QUADS, coordUnits);
    texCoord(0, 0);
    vertex(-halfWidth, -halfHeight);
    texCoord(1, 0);
    vertex(halfWidth, -halfHeight);
    texCoord(1, 1);
    vertex(halfWidth, halfHeight);
    texCoord(0, 1);
    vertex(-halfWidth, halfHeight);
    end();
}

bool VertexBatch::splits() const {
    return mode == GL_POINTS || mode == GL_LINES || mode == GL_TRIANGLES || mode == GL_QUADS;
}

void VertexBatch::flush() {
    if (count > 0) {
        pointArrays();
        glDrawArrays(mode, 0, count);
        glDisableClientState(GL_VERTEX_ARRAY);
        if (coloured) glDisableClientState(GL_COLOR_ARRAY);
        if (withNormals) glDisableClientState(GL_NORMAL_ARRAY);
        for (int unit = textured ? units - 1 : -1; unit >= 0; --unit) {
            clientUnit(unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    count = 0;
}

void VertexBatch::pointArrays() {
    const GLsizei stride = sizeof(Vertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, vertices[0].position);
    if (coloured) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, stride, vertices[0].colour);
    }
    if (withNormals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, vertices[0].normal);
    }
    for (int unit = 0; textured && unit < units; ++unit) {
        clientUnit(unit);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, vertices[0].coord);
    }
}

// The GL leaves the current values of the arrays drawn undefined; immediate mode would have
// left the last ones given, and later drawing may rely on them. The browser's GL emulation
// keeps only a current colour: a texture coordinate or normal given outside glBegin/glEnd
// marks that array enabled behind its own count, and a later draw then reaches WebGL with no
// program.
void VertexBatch::restoreCurrent() {
    if (coloured) glColor4fv(current.colour);
#ifndef __EMSCRIPTEN__
    if (withNormals) glNormal3fv(current.normal);
    if (textured) giveCoord(current.coord);
#endif
}

// One texture coordinate as immediate mode takes it, for every unit the batch feeds.
void VertexBatch::giveCoord(const float* coord) const {
    if (units == 1) glTexCoord2f(coord[0], coord[1]);
    for (int unit = 0; units > 1 && unit < units; ++unit) // only with the extensions fetched
        torva::glMultiTexCoord2fARB(GLenum(GL_TEXTURE0_ARB + unit), coord[0], coord[1]);
}
