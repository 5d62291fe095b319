#include "game/gui/ChoiceTable.h"

namespace {

// Where the lines start inside the box, as on the how-to-play panel.
const float textLeft = 0.01f, firstLine = -0.02f;
const float titleGap = 0.01f, noteGap = 0.01f; // more room under the title and above the notes
const float bottomMargin = 0.04f;              // under the last line's top: its glyphs and a margin

} // namespace

ChoiceTable::ChoiceTable(float x, float y, float width, float valueLeft, const char* title)
    : Widget(x, y), valueLeft(valueLeft), heading(title, textLeft, firstLine), background(0, 0, width, 0) {
    place();
}

GuiEvent ChoiceTable::handleKey(SDLKey key) {
    if (rows.empty()) return {GuiEventCode::None, this, 0};
    if (key == SDLK_LEFT) return {GuiEventCode::ChoiceLess, this, selected};
    if (key == SDLK_RIGHT) return {GuiEventCode::ChoiceMore, this, selected};
    if (key == SDLK_UP && selected > 0) select(selected - 1);
    if (key == SDLK_DOWN && selected + 1 < rowCount()) select(selected + 1);
    return {GuiEventCode::None, this, 0};
}

void ChoiceTable::draw() {
    background.draw();
    heading.drawAtPosition();
    for (Row& row : rows) {
        row.name->drawAtPosition();
        row.value->drawAtPosition();
    }
    for (auto& note : notes)
        note->drawAtPosition();
}

int ChoiceTable::addRow(const char* name, const char* value) {
    Row row{std::make_unique<Label>(name, textLeft, 0), std::make_unique<Label>("", valueLeft, 0), value};
    rows.push_back(std::move(row));
    showRow(rowCount() - 1);
    place();
    return rowCount() - 1;
}

void ChoiceTable::addNote(const char* text) {
    notes.push_back(std::make_unique<Label>(text, textLeft, 0));
    notes.back()->colour = noteColour;
    place();
}

void ChoiceTable::setValue(int row, const char* text) {
    if (row < 0 || row >= rowCount()) return;
    rows[size_t(row)].valueText = text;
    showRow(row);
}

void ChoiceTable::select(int row) {
    const int old = selected;
    selected = row;
    showRow(old);
    showRow(selected);
}

void ChoiceTable::showRow(int index) {
    Row& row = rows[size_t(index)];
    const bool highlighted = index == selected;
    row.name->colour = highlighted ? highlight : nameColour;
    row.value->colour = valueColour;
    const std::string shown = highlighted ? "< " + row.valueText + " >" : row.valueText;
    row.value->setText(shown.c_str());
}

// The title, the rows a little apart from it, then the notes; the box ends below the last line as
// the how-to-play panel's does.
void ChoiceTable::place() {
    float y = firstLine - titleGap;
    for (Row& row : rows) {
        y -= lineStep;
        row.name->y = row.value->y = y;
    }
    y -= noteGap;
    for (auto& note : notes) {
        y -= lineStep;
        note->y = y;
    }
    background.box.height = -y + bottomMargin;
}
