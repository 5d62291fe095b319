#pragma once
// Receives every event the focused widget answers to a key (the game application).
#include "game/gui/GuiEvent.h"

class GuiListener {
public:
    virtual ~GuiListener() = default;
    virtual void onGuiEvent(const GuiEvent& event) = 0;
};
