/*
 * Turns arrow keys into moves of a highlight over owned labels, and return into a choice reported
 * to the caller. The highlight is a colour change, so savedColour must hold the selected item's
 * own colour from the first addItem on.
 */
#include "game/gui/ListMenu.h"

ListMenu::ListMenu(float x, float y, float width, float height)
    : Widget(x, y), background(0, 0, width, height) {}

GuiEvent ListMenu::handleKey(SDLKey key) {
    if (items.empty()) return {GuiEventCode::None, this, 0};
    if (key == SDLK_RETURN) {
        items[selected]->handleKey(key);
        return {GuiEventCode::ListChoose, this, int32_t(selected)};
    }
    if (key == SDLK_UP || key == SDLK_DOWN) {
        // selected is unsigned, so both tests keep it in range: with 3 items, down at 2 asks 3 < 3
        // and stays.
        if (key == SDLK_UP && selected >= 1) select(selected - 1);
        if (key == SDLK_DOWN && selected + 1 < items.size()) select(selected + 1);
        items[selected]->handleKey(key);
    }
    return {GuiEventCode::None, this, 0};
}

// Gives the old item its own colour back and highlights the new one.
void ListMenu::select(uint32_t index) {
    // Restore the old item before selected changes, and save the new colour before the highlight
    // overwrites it.
    items[selected]->colour = savedColour;
    selected = index;
    savedColour = items[selected]->colour;
    items[selected]->colour = highlight;
}

void ListMenu::update(float dt) {
    time += dt;
    for (auto& item : items)
        item->update(dt);
}

void ListMenu::draw() {
    background.draw();
    for (auto& item : items)
        item->drawAtPosition();
}

Label* ListMenu::addItem(const char* text, float x, float y) {
    items.push_back(std::make_unique<Label>(text, x, y));
    Label* added = items.back().get();
    if (items.size() == 1) {
        savedColour = added->colour;
        added->colour = highlight;
    }
    return added;
}
