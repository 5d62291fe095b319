#pragma once
// A label whose text is split at line feeds into lines drawn 2 font units (0.02 screen
// units) apart. The lines are what is drawn; getText keeps the text given at construction.
#include "game/gui/Label.h"

class MultiLineLabel : public Label {
public:
    static const int maxLines = 100;
    static const int lineSize = 64; // buffer bytes: at most 63 characters per line

    MultiLineLabel(const char* text, float x, float y);

    // Splits at line feeds; longer lines are cut at 63 characters and lines past the hundredth
    // are written over it. An empty text gives one empty line.
    void setText(const char* text) override;
    void draw() override;

    int getLineCount() const { return lineCount; }
    const char* line(int index) const { return lines[index]; } // 0 <= index < getLineCount()

private:
    char lines[maxLines][lineSize] = {};
    int lineCount = 0;
};
