#pragma once
// What a widget answers to a key; the root hands it to the listener.
#include <cstdint>

class Widget;

enum class GuiEventCode : int32_t {
    None = 0,        // nothing to report
    TextFull = 1,    // a text field is at its maximum length; the key was not applied
    TextEnter = 2,   // return in a text field
    TextEscape = 3,  // escape in a text field
    TextKey = 4,     // any other key in a text field
    LabelEnter = 5,  // return on a label
    LabelKey = 6,    // any other key on a label
    ListChoose = 9,  // return in a list menu; index is the selected item
    ChoiceLess = 10, // the left arrow in a choice table; index is the selected row
    ChoiceMore = 11, // the right arrow in a choice table; index is the selected row
};

struct GuiEvent {
    GuiEventCode code;
    Widget* sender; // the widget that produced the record
    int32_t index;  // the chosen item for ListChoose, the row for ChoiceLess/More, 0 otherwise
};
