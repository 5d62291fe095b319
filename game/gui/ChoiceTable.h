#pragma once
// A panel that lists named values, one row each, under a title and above a few lines of notes:
// up and down move the highlight between the rows (no wrap-around), left and right ask for the
// highlighted row's value to change. The owner changes it (setValue): the table only shows. The
// highlighted row's name takes the highlight colour and its value stands between arrows. The box
// grows with the rows and notes; the table creates and owns its labels.
#include "game/gui/Label.h"
#include "game/gui/Panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ChoiceTable : public Widget {
public:
    static constexpr float lineStep = 0.03f; // screen units between two lines, as on the other panels

    // At (x, y), `width` screen units wide, the values starting `valueLeft` from its left edge.
    ChoiceTable(float x, float y, float width, float valueLeft, const char* title);

    // Left and right: {ChoiceLess or ChoiceMore, this, selected row}. Up and down move the
    // highlight; they and every other key answer None, as does every key without rows.
    GuiEvent handleKey(SDLKey key) override;
    void draw() override; // the box, the title, the rows, the notes

    // Appends a row below the last one (and above the notes); the first row is highlighted.
    // Returns its index.
    int addRow(const char* name, const char* value);
    void addNote(const char* text);           // a line below the rows, in the note colour
    void setValue(int row, const char* text); // a row out of range is ignored

    int getSelected() const { return selected; }
    int rowCount() const { return int(rows.size()); }
    const Label& nameOf(int row) const { return *rows[size_t(row)].name; }   // row < rowCount()
    const Label& valueOf(int row) const { return *rows[size_t(row)].value; } // as shown
    const Label& title() const { return heading; }
    const Panel& getBackground() const { return background; }

    Colour highlight{0.9f, 0.2f, 0.2f}; // the main menu's
    Colour nameColour{1, 1, 1};
    Colour valueColour{1.0f, 0.9f, 0.2f};
    Colour noteColour{1, 0, 0};

private:
    struct Row {
        std::unique_ptr<Label> name;
        std::unique_ptr<Label> value;
        std::string valueText; // without the highlight's arrows
    };
    void select(int row);
    void showRow(int row); // its colours and value text, highlighted or not
    void place();          // every line at its height, the box around them

    float valueLeft;
    Label heading;
    std::vector<Row> rows;
    std::vector<std::unique_ptr<Label>> notes;
    int selected = 0;
    Panel background;
};
