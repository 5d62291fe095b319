#include "engine/render/VertexBatch.h"

#include "engine/app/GlExtensions.h"

#include <algorithm>

namespace {

#ifndef __EMSCRIPTEN__
// Switches the client side's texture unit where the GL can (one unit otherwise).
void clientUnit(int unit) {
    if (torva::glClientActiveTextureARB) torva::glClientActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
}
#endif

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

#ifdef __EMSCRIPTEN__
// The browser's GL emulation draws some of these arrays without setting up its own program
// (WebGL refuses the draw), while it draws immediate mode right: there the batch replays it.
void VertexBatch::flush() {
    if (count > 0) {
        glBegin(mode);
        for (int i = 0; i < count; ++i) {
            const float *c = colours + i * 4, *n = normals + i * 3, *p = positions + i * 3;
            if (coloured) glColor4f(c[0], c[1], c[2], c[3]);
            if (withNormals) glNormal3f(n[0], n[1], n[2]);
            if (textured) giveCoord(coords + i * 2);
            glVertex3f(p[0], p[1], p[2]);
        }
        glEnd();
    }
    count = 0;
}
#else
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
#endif

// The GL leaves the current values of the arrays drawn undefined; immediate mode would have
// left the last ones given, and later drawing may rely on them.
void VertexBatch::restoreCurrent() {
    if (coloured) glColor4fv(currentColour);
    if (withNormals) glNormal3fv(currentNormal);
    if (textured) giveCoord(currentCoord);
}

// One texture coordinate as immediate mode takes it, for every unit the batch feeds.
void VertexBatch::giveCoord(const float* coord) const {
    if (units == 1) glTexCoord2f(coord[0], coord[1]);
    for (int unit = 0; units > 1 && unit < units; ++unit) // only with the extensions fetched
        torva::glMultiTexCoord2fARB(GLenum(GL_TEXTURE0_ARB + unit), coord[0], coord[1]);
}
