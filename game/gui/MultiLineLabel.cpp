/*
 * Copies text into fixed line buffers, then draws them one below another under a single matrix.
 */
#include "game/gui/MultiLineLabel.h"

#include "game/gui/Font.h"

#include <GL/gl.h>

MultiLineLabel::MultiLineLabel(const char* text, float x, float y) : Label(text, x, y) {
    MultiLineLabel::setText(text);
}

void MultiLineLabel::setText(const char* newText) {
    // Inside the loop this is the index of the line being filled; the final increment makes it a
    // count, so two lines end at 2.
    lineCount = 0;
    int column = 0;
    for (const char* c = newText; *c; ++c) {
        if (*c == '\n') {
            lines[lineCount][column] = '\0';
            if (lineCount < maxLines - 1) ++lineCount;
            column = 0;
        } else if (column < lineSize - 1) {
            lines[lineCount][column++] = *c;
        }
    }
    lines[lineCount][column] = '\0';
    ++lineCount;
}

void MultiLineLabel::draw() {
    beginText();
    for (int i = 0; i < lineCount; ++i) {
        Font::drawText(lines[i]);
        // Translations add up, so line i lies 2 * i units down.
        glTranslatef(0, -2, 0);
    }
    glPopMatrix();
}
