/*
 * Draws a box and passes keys, time and drawing to children held by plain pointer, so each child
 * must live as long as the panel uses it.
 */
#include "game/gui/Panel.h"

Panel::Panel(float x, float y, float width, float height) : Widget(x, y) {
    box.width = width;
    box.height = height;
}

GuiEvent Panel::handleKey(SDLKey key) {
    // The answer passes through unchanged, with the sender the child put there.
    if (focusedChild) return focusedChild->handleKey(key);
    return {GuiEventCode::None, this, 0};
}

void Panel::update(float dt) {
    time += dt;
    // A hidden child gets no time, so its clock pauses until it is shown.
    for (Widget* child : children)
        if (child->visible) child->update(dt);
}

void Panel::draw() {
    box.draw();
    for (Widget* child : children)
        if (child->visible) child->drawAtPosition();
}

void Panel::setActive(bool flag) {
    Widget::setActive(flag);
    for (Widget* child : children)
        child->setActive(true);
}

Widget* Panel::addChild(Widget* child) {
    children.push_back(child);
    if (focusedChild) focusedChild->setActive(false);
    focusedChild = child;
    child->setActive(true);
    return child;
}
