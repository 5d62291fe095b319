/*
 * Applies one key press to the text buffer and reports what kind of key it was.
 */
#include "game/gui/TextField.h"

#include <cstdio>
#include <cstring>

TextField::TextField() : Label("", 0, 0) {}

GuiEvent TextField::handleKey(SDLKey key) {
    enterPressed = false;
    bool escapePressed = false;
    const size_t length = std::strlen(text);
    if (key == SDLK_BACKSPACE && length > 0) text[length - 1] = '\0';
    if (key == SDLK_RETURN) enterPressed = true;
    if (key == SDLK_ESCAPE) escapePressed = true;

    // Tested after backspace: with maxLength 5, backspace on a full field leaves 4 characters and
    // answers TextKey, while return there answers TextFull.
    if (std::strlen(text) == size_t(maxLength)) return {GuiEventCode::TextFull, this, 0};
    // Backspace (8), return (13) and escape (27) lie below 32, so they add no character.
    if (key >= 32 && key <= 122) {
        char typed[textSize + 1]; // setText cuts it back to 255 characters
        std::snprintf(typed, sizeof typed, "%s%c", text, char(key));
        setText(typed);
    }
    if (enterPressed) return {GuiEventCode::TextEnter, this, 0};
    if (escapePressed) return {GuiEventCode::TextEscape, this, 0};
    return {GuiEventCode::TextKey, this, 0};
}

bool TextField::setMaxLength(int length) {
    if (length < 0 || length > textSize - 1) return false;
    maxLength = length;
    return true;
}
