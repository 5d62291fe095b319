/*
 * Holds one line of text in a fixed buffer and draws it with the matrix, colour and blending that
 * beginText sets up.
 */
#include "game/gui/Label.h"

#include "game/gui/Font.h"

#include <GL/gl.h>
#include <cstdio>

Label::Label(const char* text, float x, float y) : Widget(x, y) {
    Label::setText(text);
}

GuiEvent Label::handleKey(SDLKey key) {
    return {key == SDLK_RETURN ? GuiEventCode::LabelEnter : GuiEventCode::LabelKey, this, 0};
}

void Label::beginText() const {
    glEnable(GL_BLEND);
    // Source and destination are summed, so black texels leave the background as it is.
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(colour.r, colour.g, colour.b);
    glPushMatrix();
    glScalef(fontScale * scale, fontScale * scale, fontScale * scale);
}

void Label::draw() {
    beginText();
    Font::drawText(text);
    glPopMatrix();
}

void Label::setNumber(float value) {
    char number[textSize];
    std::snprintf(number, sizeof number, "%.1f", value);
    // Virtual, so a subclass's setText receives the number too.
    setText(number);
}

void Label::setText(const char* newText) {
    std::snprintf(text, sizeof text, "%s", newText);
}
