#pragma once
// A filled, outlined rectangle hanging down and to the right of the current origin: the
// background of panels and boxed labels. Sizes are in GUI screen units.
#include "game/gui/Colour.h"

struct Box {
    Colour outline = boxOutline;
    Colour fill = boxFill;
    float width = 0;
    float height = 0;

    // Draws untextured and unblended, then re-enables texturing for the text drawn over it.
    void draw() const;
};
