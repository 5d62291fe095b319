#pragma once
// A vertical list of text items over a box: up and down arrows move the highlight (no
// wrap-around), return chooses. The menu creates and owns its items.
#include "game/gui/Label.h"
#include "game/gui/Panel.h"

#include <cstdint>
#include <memory>
#include <vector>

class ListMenu : public Widget {
public:
    // The box is width x height screen units, in the GUI's box colours.
    ListMenu(float x, float y, float width, float height);

    // Return: {ListChoose, this, selected}. Arrows move the selection and answer None, like
    // every other key. The selected item also sees arrows and return. A menu with no items
    // answers None to every key.
    GuiEvent handleKey(SDLKey key) override;
    void update(float dt) override; // itself, then every item
    void draw() override;           // the box, then every item, visible or not

    // Appends a white item at (x, y) relative to the menu; the first item is highlighted.
    Label* addItem(const char* text, float x, float y);

    uint32_t getSelected() const { return selected; }
    size_t itemCount() const { return items.size(); }
    Label& item(size_t index) const { return *items[index]; } // index < itemCount()
    const Panel& getBackground() const { return background; }

    Colour highlight{0.9f, 0.2f, 0.2f};

private:
    void select(uint32_t index);

    std::vector<std::unique_ptr<Label>> items;
    uint32_t selected = 0;
    Colour savedColour{1, 1, 1}; // the highlighted item's own colour
    Panel background;
};
