#pragma once
// A label that edits its text from key presses: printable keys (32 to 122) append their
// character, backspace removes the last one.
#include "game/gui/Label.h"

class TextField : public Label {
public:
    TextField(); // empty text at (0, 0), maxLength 255

    // TextFull when the text already holds maxLength characters (nothing applied, backspace
    // excepted); otherwise TextEnter for return, TextEscape for escape, TextKey for the rest.
    GuiEvent handleKey(SDLKey key) override;

    // Refuses lengths outside 0..255; returns whether the length was taken.
    bool setMaxLength(int length);
    int getMaxLength() const { return maxLength; }
    bool wasEnterPressed() const { return enterPressed; }

private:
    bool enterPressed = false;
    int maxLength = textSize - 1;
};
