/*
 * Draws the box before the text, so the fill cannot hide it.
 */
#include "game/gui/BoxedLabel.h"

BoxedLabel::BoxedLabel(const char* text, float x, float y, float width, float height) : Label(text, x, y) {
    box.width = width;
    box.height = height;
}

void BoxedLabel::draw() {
    box.draw();
    Label::draw();
}
