#pragma once
// One line of text in the GUI font, drawn additively in its colour, font units scaled by 0.01
// into screen units (glyphs about 2 font units high give lines 0.02 high).
#include "game/gui/Colour.h"
#include "game/gui/Widget.h"

class Label : public Widget {
public:
    static const int textSize = 256;          // buffer bytes: at most 255 characters
    static constexpr float fontScale = 0.01f; // screen units per font unit

    Label(const char* text, float x, float y); // white

    GuiEvent handleKey(SDLKey key) override; // return: LabelEnter; any other key: LabelKey
    void draw() override;
    virtual void setNumber(float value);    // the text becomes the value as "%.1f"
    virtual void setText(const char* text); // copied, cut at 255 characters

    const char* getText() const { return text; }

    Colour colour{1, 1, 1};
    float scale = 1; // the text's size over the font's: below 1 for a line squeezed into its box

protected:
    // Sets colour and additive blending and scales to font units; the caller draws, then pops.
    void beginText() const;

    char text[textSize] = {};
};
