/*
 * Passes keys, time steps and drawing on to a flat list of widgets. A key goes to the focused
 * widget alone and its answer to the listener, while updates and drawing run through the list in
 * registration order.
 */
#include "game/gui/GuiRoot.h"

#include <GL/gl.h>

void GuiRoot::createFont() {
    if (!fontTexture) glGenTextures(1, &fontTexture);
    font.create("data/font.glf", fontTexture);
}

void GuiRoot::addWidget(Widget* widget) {
    // A preset id is kept and uses up no number: ids -1, 7, -1 on an empty root become 0, 7, 1.
    if (widget->id == -1) widget->id = nextId++;
    widgets.push_back(widget);
    if (!focus) setFocus(widget);
}

void GuiRoot::clearWidgets() {
    widgets.clear();
    ownedWidgets.clear();
    // Dropped without setActive(false), as the line above may have freed the focused widget.
    focus = nullptr;
    nextId = 0;
}

Label* GuiRoot::addLabel(const char* text, float x, float y) {
    ownedWidgets.push_back(std::make_unique<Label>(text, x, y));
    Label* label = static_cast<Label*>(ownedWidgets.back().get());
    addWidget(label);
    return label;
}

TextField* GuiRoot::addTextField() {
    ownedWidgets.push_back(std::make_unique<TextField>());
    TextField* field = static_cast<TextField*>(ownedWidgets.back().get());
    addWidget(field);
    return field;
}

void GuiRoot::setFocus(Widget* widget) {
    // Deactivating first leaves a widget that is focused again active.
    if (focus) focus->setActive(false);
    focus = widget;
    if (focus) focus->setActive(true);
}

void GuiRoot::keyDown(SDLKey key) {
    if (!visible || !focus) return;
    // The answer is a local copy, so the listener may move the focus.
    const GuiEvent event = focus->handleKey(key);
    if (listener) listener->onGuiEvent(event);
}

void GuiRoot::update(float dt) {
    for (Widget* widget : widgets)
        widget->update(dt);
}

void GuiRoot::draw() {
    if (!visible) return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Attributes exclude the matrices, which are therefore pushed separately and popped under
    // their own modes.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    font.begin();
    for (Widget* widget : widgets)
        if (widget->visible) widget->drawAtPosition();
    Font::end();

    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopAttrib();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
