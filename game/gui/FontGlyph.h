#pragma once
// Where one character's glyph lies in the font texture and how large it is drawn.

struct FontGlyph {
    float width;  // advance and quad width, in font units
    float height; // quad height, in font units; the quad hangs down from the line's top
    float left;   // texture coordinate s of the glyph's left edge
    float top;    // texture coordinate t of the glyph's top edge
    float right;  // texture coordinate s of the glyph's right edge
    float bottom; // texture coordinate t of the glyph's bottom edge
};
