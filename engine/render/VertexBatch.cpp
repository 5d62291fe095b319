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

void VertexBatch::colour(float r, float g, float b, float a) {
    currentColour[0] = r, currentColour[1] = g, currentColour[2] = b, currentColour[3] = a;
    coloured = true;
}

void VertexBatch::texCoord(float s, float t) {
    currentCoord[0] = s, currentCoord[1] = t;
    textured = true;
}

void VertexBatch::normal(float x, float y, float z) {
    currentNormal[0] = x, currentNormal[1] = y, currentNormal[2] = z;
    withNormals = true;
}

void VertexBatch::vertex(float x, float y, float z) {
    if (count == capacity) {
        if (!splits()) return;
        flush();
    }
    float* position = positions + count * 3;
    position[0] = x, position[1] = y, position[2] = z;
    std::copy(currentColour, currentColour + 4, colours + count * 4);
    std::copy(currentCoord, currentCoord + 2, coords + count * 2);
    std::copy(currentNormal, currentNormal + 3, normals + count * 3);
    ++count;
}

void VertexBatch::end() {
    flush();
    restoreCurrent();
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
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    if (coloured) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colours);
    }
    if (withNormals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, normals);
    }
    for (int unit = 0; textured && unit < units; ++unit) {
        clientUnit(unit);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
    }
}

// The GL leaves the current values of the arrays drawn undefined; immediate mode would have
// left the last ones given, and later drawing may rely on them.
void VertexBatch::restoreCurrent() {
    if (coloured) glColor4fv(currentColour);
    if (withNormals) glNormal3fv(currentNormal);
    if (!textured) return;
    if (units == 1) glTexCoord2fv(currentCoord);
    for (int unit = 0; units > 1 && unit < units; ++unit) // only with the extensions fetched
        torva::glMultiTexCoord2fARB(GLenum(GL_TEXTURE0_ARB + unit), currentCoord[0], currentCoord[1]);
}
