// What pad events mean: the stick and d-pad walk and aim with a dead zone and hysteresis, the
// buttons fire, jump and open the menu, the menu takes the pad while it is open, and any event
// of no seated pad, or out of every range, means nothing.
#include "game/PadTranslator.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Fills the joystick member of a zeroed event by position, so the values must stay in the order
// SDL declares the fields: type, pad, axis, value. The casts wrap without warning: a pad outside 0
// to 255 or a value outside -32768 to 32767 would reach the translator as another number.
SDL_Event axis(int pad, int axisIndex, int value) {
    SDL_Event e{};
    e.jaxis = {SDL_JOYAXISMOTION, uint8_t(pad), uint8_t(axisIndex), int16_t(value)};
    return e;
}

// The hat index comes last here so that it can default to 0, but SDL's struct has it before the
// value. The value is a bit mask, so a diagonal such as SDL_HAT_LEFTUP arrives as one event.
SDL_Event hat(int pad, int value, int hatIndex = 0) {
    SDL_Event e{};
    e.jhat = {SDL_JOYHATMOTION, uint8_t(pad), uint8_t(hatIndex), uint8_t(value)};
    return e;
}

// SDL reports a button's direction twice, in the event type and in the state field; both are set
// from `down` so that they agree.
SDL_Event button(int pad, int index, bool down) {
    SDL_Event e{};
    e.jbutton = {uint8_t(down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP), uint8_t(pad), uint8_t(index),
                 uint8_t(down ? SDL_PRESSED : SDL_RELEASED)};
    return e;
}

// The actions as words: "down 0 walk-left", "up 1 fire", "menu-up", "menu-toggle" ...
std::string wordsOf(const PadAction* actions, int count) {
    // Indexed by the action's kind, so the order must follow PadAction's enumerators; a kind added
    // in the middle there would shift the words here.
    static const char* const kinds[] = {"down",        "up",          "menu-up",   "menu-down",
                                        "menu-choose", "menu-toggle", "menu-left", "menu-right"};
    // Indexed by the action's key, under the same rule of order.
    static const char* const keys[] = {"walk-left", "walk-right", "aim-up", "aim-down", "fire", "jump"};
    std::string words;
    for (int i = 0; i < count; ++i) {
        if (!words.empty()) words += ", ";
        words += kinds[actions[i].kind];
        // Relies on the key-down and key-up kinds coming first in the enum. Menu actions are
        // written without a player or key.
        if (actions[i].kind <= PadAction::KeyUp)
            words += " " + std::to_string(actions[i].player) + " " + keys[actions[i].key];
    }
    return words;
}

// Feeds one event and returns its actions in the order the translator wrote them, so the expected
// strings check order as well as content. What is held stays in `pads`, so a result can depend on
// earlier calls with the same object.
std::string translate(PadTranslator& pads, const SDL_Event& event, bool menuOpen = false) {
    PadAction actions[PadTranslator::maxActions];
    const int count = pads.translate(event, menuOpen, actions);
    EXPECT_LE(count, PadTranslator::maxActions);
    return wordsOf(actions, count);
}

// The menu flag belongs to the single event, which lets a case open or close the menu between a
// press and its release.
struct Step {
    SDL_Event event;
    bool menuOpen;
    const char* actions; // what it means, "" for nothing
};

struct PadCase {
    const char* name;
    std::vector<Step> steps;
};

// Steps within a case build on each other, so reordering them changes their meaning. In the
// half-way case 16384 presses, 9000 keeps the key held, and 8191 lets it go; then 12000 does
// nothing, because a released stick must get to half way again. The jump from -32768 to 32767
// gives two actions, the old direction's release before the new one's press.
const PadCase padCases[] = {
    {"a resting stick never walks or aims",
     {{axis(0, 0, 8191), false, ""},
      {axis(0, 0, -8191), false, ""},
      {axis(0, 1, 16383), false, ""},
      {axis(0, 1, -16383), false, ""},
      {axis(0, 0, 0), false, ""}}},
    {"half way presses, a quarter lets go",
     {{axis(0, 0, 16384), false, "down 0 walk-right"},
      {axis(0, 0, 9000), false, ""},
      {axis(0, 0, 16384), false, ""},
      {axis(0, 0, 8191), false, "up 0 walk-right"},
      {axis(0, 0, 12000), false, ""},
      {axis(0, 0, -32768), false, "down 0 walk-left"},
      {axis(0, 0, 32767), false, "up 0 walk-left, down 0 walk-right"}}},
    {"the stick's second axis aims, up is negative",
     {{axis(1, 1, -20000), false, "down 1 aim-up"},
      {axis(1, 1, 20000), false, "up 1 aim-up, down 1 aim-down"},
      {axis(1, 1, 0), false, "up 1 aim-down"}}},
    {"stick up twice quickly is the keyboard's double tap",
     {{axis(0, 1, -30000), false, "down 0 aim-up"},
      {axis(0, 1, 0), false, "up 0 aim-up"},
      {axis(0, 1, -30000), false, "down 0 aim-up"}}},
    {"stick and d-pad hold a direction together",
     {{axis(0, 0, -30000), false, "down 0 walk-left"},
      {hat(0, SDL_HAT_LEFT), false, ""},
      {axis(0, 0, 0), false, ""},
      {hat(0, SDL_HAT_CENTERED), false, "up 0 walk-left"}}},
    {"a d-pad diagonal and its opposite",
     {{hat(0, SDL_HAT_LEFTUP), false, "down 0 walk-left, down 0 aim-up"},
      {hat(0, SDL_HAT_RIGHTDOWN), false, "up 0 walk-left, down 0 walk-right, up 0 aim-up, down 0 aim-down"}}},
    {"fire held and let go, jump, start",
     {{button(0, 0, true), false, "down 0 fire"},
      {button(0, 0, true), false, ""},
      {button(0, 0, false), false, "up 0 fire"},
      {button(0, 1, true), false, "down 0 jump"},
      {button(0, 1, false), false, "up 0 jump"},
      {button(0, 7, true), false, "menu-toggle"},
      {button(0, 7, false), false, ""},
      {button(1, 9, true), true, "menu-toggle"}}},
    {"the open menu takes up, down, left, right and fire",
     {{hat(0, SDL_HAT_DOWN), true, "menu-down"},
      {hat(0, SDL_HAT_CENTERED), true, ""},
      {axis(1, 1, -30000), true, "menu-up"},
      {axis(1, 0, 30000), true, "menu-right"},
      {hat(0, SDL_HAT_LEFT), true, "menu-left"},
      {button(0, 1, true), true, ""},
      {button(0, 0, true), true, "menu-choose"}}},
    {"a press that worked the menu releases nothing once play goes on",
     {{button(0, 0, true), true, "menu-choose"},
      {button(0, 0, false), false, ""},
      {hat(0, SDL_HAT_UP), true, "menu-up"},
      {hat(0, SDL_HAT_CENTERED), false, ""}}},
    {"a key held in play is let go in the menu",
     {{button(1, 0, true), false, "down 1 fire"},
      {axis(1, 0, -30000), false, "down 1 walk-left"},
      {button(1, 0, false), true, "up 1 fire"},
      {axis(1, 0, 0), true, "up 1 walk-left"}}},
    {"pads no player sits at, and controls the game has no use for",
     {{axis(2, 0, 30000), false, ""},
      {button(200, 0, true), false, ""},
      {hat(255, SDL_HAT_UP), false, ""},
      {axis(0, 2, 30000), false, ""},
      {axis(0, 255, -30000), false, ""},
      {hat(0, SDL_HAT_UP, 1), false, ""},
      {button(0, 2, true), false, ""},
      {button(0, 255, true), false, ""},
      {hat(0, 0xF0), false, ""}}},
};

// gtest finds this through the argument's namespace, so it must stay beside PadCase; failures then
// show the case's name.
void PrintTo(const PadCase& c, std::ostream* os) {
    *os << c.name;
}

class PadEvents : public ::testing::TestWithParam<PadCase> {};

// Each case gets a fresh translator with player 0 at pad 0 and player 1 at pad 1, so nothing held
// leaks from one case into the next.
TEST_P(PadEvents, MeanWhatThePlayerExpects) {
    PadTranslator pads(0, 1);
    int step = 0;
    for (const Step& s : GetParam().steps)
        EXPECT_EQ(translate(pads, s.event, s.menuOpen), s.actions) << "step " << step++;
}

// gtest allows only letters, digits and underscores in a parameter's name, and no duplicates, so
// the sentences in the table go through CaseName.
INSTANTIATE_TEST_SUITE_P(Table, PadEvents, ::testing::ValuesIn(padCases), CaseName());

TEST(PadTranslator, PlayersSitAtTheConfiguredPadsOnly) {
    // The arguments are the pad numbers of player 0 and player 1, with -1 for no pad. Pad 0
    // therefore speaks for player 1 here.
    PadTranslator redOnly(-1, 0);
    EXPECT_EQ(translate(redOnly, button(0, 0, true)), "down 1 fire") << "pad 0 plays red when pad_red = 0";
    EXPECT_EQ(translate(redOnly, button(1, 0, true)), "") << "no pad plays blue";
    PadTranslator none(-1, -1);
    EXPECT_EQ(translate(none, button(0, 0, true)), "") << "pads off";
    SDL_Event notAPad{};
    notAPad.type = SDL_KEYDOWN;
    EXPECT_EQ(translate(none, notAPad), "");
}

} // namespace
