#pragma once
// A box holding child widgets, positioned relative to its top-left corner. Keys go to the
// focused child, which is the last one added. The owner creates (and owns) the children.
#include "game/gui/Box.h"
#include "game/gui/Widget.h"

#include <vector>

class Panel : public Widget {
public:
    // width x height screen units, in the GUI's box colours.
    Panel(float x, float y, float width, float height);

    GuiEvent handleKey(SDLKey key) override; // the focused child's answer; {None, this, 0} without one
    void update(float dt) override;          // itself, then every visible child
    void draw() override;                    // the box, then every visible child
    void setActive(bool flag) override;      // then every child becomes active, whatever the flag

    // Appends the child and moves the focus to it; returns the child.
    Widget* addChild(Widget* child);

    const std::vector<Widget*>& getChildren() const { return children; }
    Widget* getFocusedChild() const { return focusedChild; }

    Box box;

private:
    std::vector<Widget*> children;
    Widget* focusedChild = nullptr;
};
