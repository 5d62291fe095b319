#pragma once
// The base of every widget of the keyboard-driven GUI. Positions are GUI screen units (0 to 1,
// y upwards) of the widget's top-left corner, relative to its container's top-left corner.
// Owners show and hide widgets through `visible` directly.
#include "game/gui/GuiEvent.h"

#include <SDL.h>

class Widget {
public:
    Widget(float x, float y) : x(x), y(y) {}
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    virtual ~Widget() = default;

    virtual GuiEvent handleKey(SDLKey key); // default: {None, this, 0}
    virtual void update(float dt);          // dt in seconds; default: time += dt
    virtual void draw() = 0;                // at the current origin, in screen units
    virtual void setActive(bool flag);      // true also makes the widget visible

    // Draws the widget translated to its own position, keeping the caller's matrix.
    void drawAtPosition();

    int id = -1;    // given by the root on registration
    float time = 0; // seconds of update
    float x, y;
    bool visible = true;
    bool active = false; // holds the focus of the root or of its panel
};
