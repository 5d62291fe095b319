#include "game/gui/Box.h"

#include <GL/gl.h>

namespace {

void corners(float width, float height) {
    glVertex2f(0, 0);
    glVertex2f(0, -height);
    glVertex2f(width, -height);
    glVertex2f(width, 0);
}

} // namespace

void Box::draw() const {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3f(fill.r, fill.g, fill.b);
    glBegin(GL_QUADS);
    corners(width, height);
    glEnd();
    glColor3f(outline.r, outline.g, outline.b);
    glBegin(GL_LINE_LOOP);
    corners(width, height);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}
