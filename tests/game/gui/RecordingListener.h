#pragma once
// A listener that keeps every event it receives, in order.
#include "game/gui/GuiListener.h"

#include <vector>

struct RecordingListener : GuiListener {
    void onGuiEvent(const GuiEvent& event) override { events.push_back(event); }
    std::vector<GuiEvent> events;
};
