/*
 * Supplies the defaults widgets share; drawAtPosition nests matrices, so a child's position adds
 * to its container's.
 */
#include "game/gui/Widget.h"

#include <GL/gl.h>

GuiEvent Widget::handleKey(SDLKey) {
    return {GuiEventCode::None, this, 0};
}

void Widget::update(float dt) {
    time += dt;
}

void Widget::setActive(bool flag) {
    active = flag;
    if (flag) visible = true;
}

void Widget::drawAtPosition() {
    glPushMatrix();
    glTranslatef(x, y, 0);
    draw();
    glPopMatrix();
}
