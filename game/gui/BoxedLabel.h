#pragma once
// A label drawn over a filled, outlined box (the message bar).
#include "game/gui/Box.h"
#include "game/gui/Label.h"

class BoxedLabel : public Label {
public:
    // The box hangs down from the label's corner, width x height screen units, in the GUI's
    // box colours.
    BoxedLabel(const char* text, float x, float y, float width, float height);

    void draw() override;

    Box box;
};
