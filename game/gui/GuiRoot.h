#pragma once
// The root of the GUI: owns the font, the registered top-level widgets in drawing order, the
// keyboard focus and the one listener. Draws in its own screen space, 0 to 1 on both axes.
#include "game/gui/Font.h"
#include "game/gui/GuiListener.h"
#include "game/gui/Label.h"
#include "game/gui/TextField.h"

#include <memory>
#include <vector>

class GuiRoot {
public:
    GuiRoot() = default;
    GuiRoot(const GuiRoot&) = delete;
    GuiRoot& operator=(const GuiRoot&) = delete;

    // Loads data/font.glf into the root's texture name, taken at the first call and kept for the
    // next (a GUI built again); a missing font leaves text undrawn.
    void createFont();
    void setListener(GuiListener* newListener) { listener = newListener; }

    // Registers a top-level widget (the caller keeps ownership). A widget without an id gets
    // the next one, counting from 0; the first widget registered takes the focus.
    void addWidget(Widget* widget);
    Label* addLabel(const char* text, float x, float y); // a white label owned by the root
    TextField* addTextField();                           // empty, at (0, 0), owned by the root
    // Forgets every widget (freeing those the root owns), the focus and the id count: a GUI
    // built again registers its new widgets on an empty root, not beside the freed ones.
    void clearWidgets();

    // The old focus becomes inactive, the new one (if any) active and visible.
    void setFocus(Widget* widget);
    // Hands the key to the focus and its answer to the listener; nothing while hidden.
    void keyDown(SDLKey key);
    void update(float dt); // every registered widget, visible or not
    void draw();           // every visible widget, leaving GL state and matrices as found

    Widget* getFocus() const { return focus; }
    const std::vector<Widget*>& getWidgets() const { return widgets; }
    const Font& getFont() const { return font; }
    bool isVisible() const { return visible; }
    void setVisible(bool flag) { visible = flag; }

private:
    Font font;
    GLuint fontTexture = 0; // the font's, once createFont has made it
    std::vector<Widget*> widgets;
    Widget* focus = nullptr;
    GuiListener* listener = nullptr;
    int nextId = 0;
    bool visible = true;
    std::vector<std::unique_ptr<Widget>> ownedWidgets; // those made by addLabel, addTextField
};
