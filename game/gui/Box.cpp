/*
 * Draws a box in two passes over the same corners, fill first and outline second, so the fill
 * cannot cover the outline.
 */
#include "game/gui/Box.h"

#include "engine/render/VertexBatch.h"

#include <GL/gl.h>

namespace {

void corners(GLenum mode, float width, float height) {
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(mode, 0);
    // The origin is the top-left corner, hence the negative y.
    batch.vertex(0, 0);
    batch.vertex(0, -height);
    batch.vertex(width, -height);
    batch.vertex(width, 0);
    batch.end();
}

} // namespace

void Box::draw() const {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3f(fill.r, fill.g, fill.b);
    corners(GL_QUADS, width, height);
    glColor3f(outline.r, outline.g, outline.b);
    corners(GL_LINE_LOOP, width, height);
    glEnable(GL_TEXTURE_2D);
}
