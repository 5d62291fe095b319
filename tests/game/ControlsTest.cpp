// The controls' translation of keys and pad events into commands and world inputs, with today's
// keys (no config.ini read) and no window.
#include "game/controls/Controls.h"
#include "game/Settings.h"

#include <gtest/gtest.h>

namespace {

// Two inputs match only if all four fields agree, so a right key for the wrong player still fails.
bool sameInput(const WorldInput& a, const WorldInput& b) {
    return a.kind == b.kind && a.player == b.player && a.key == b.key && a.value == b.value;
}

// One row of the key table. The text in what is printed when a check of that row fails.
struct KeyCase {
    const char* what;
    SDLKey key;
    bool down;
    Command::Kind kind;
    WorldInput input; // for PlayerKey and WorldChange
};

// Each row sends one key press or release through Controls and compares the command that comes
// back.
TEST(Controls, TranslateKeysIntoPlayersKeysAndTheGamesOwn) {
    const KeyCase cases[] = {
        {"blue's walk left pressed", SDLK_a, true, Command::PlayerKey, WorldInput::keyDown(0, WalkLeft)},
        {"red's walk right released", SDLK_RIGHT, false, Command::PlayerKey, WorldInput::keyUp(1, WalkRight)},
        {"red's fire pressed", SDLK_p, true, Command::PlayerKey, WorldInput::keyDown(1, Fire)},
        {"blue's fire released", SDLK_SPACE, false, Command::PlayerKey, WorldInput::keyUp(0, Fire)},
        {"escape: the menu", SDLK_ESCAPE, true, Command::ToggleMenu, {}},
        {"q: a bonus", SDLK_q, true, Command::WorldChange, WorldInput::spawnBonus()},
        {"keypad plus raises the first sample", SDLK_KP_PLUS, true, Command::WorldChange,
         WorldInput::editHeight(0, +1)},
        {"keypad minus lowers it", SDLK_KP_MINUS, true, Command::WorldChange, WorldInput::editHeight(0, -1)},
        {"F12: a picture", SDLK_F12, true, Command::Screenshot, {}},
        {"m: mute", SDLK_m, true, Command::Mute, {}},
        {"3: the next animation", SDLK_3, true, Command::NextAnimation, {}},
        {"a key of no use", SDLK_x, true, Command::Nothing, {}},
        {"return is the menu's alone", SDLK_RETURN, true, Command::Nothing, {}},
        {"a function key acts when pressed only", SDLK_ESCAPE, false, Command::Nothing, {}},
    };
    for (const KeyCase& c : cases) {
        // A new Controls for each row keeps one key's effect out of the next row. The two keypad
        // rows rely on it too: they expect sample 0, the one a new Controls edits.
        Controls controls;
        const Command command = c.down ? controls.keyDown(c.key) : controls.keyUp(c.key);
        EXPECT_EQ(command.kind, c.kind) << c.what;
        // For the other kinds the row's {} is only a filler, so the input is left unchecked.
        if (c.kind == Command::PlayerKey || c.kind == Command::WorldChange) {
            EXPECT_TRUE(sameInput(command.input, c.input)) << c.what;
        }
    }
}

// One Controls object lives through the whole sequence, because the answer to a release depends on
// the press before it.
TEST(Controls, AltReturnAndItsReleaseBelongToTheScreenSwitch) {
    Controls controls;
    SDL_keysym key{};
    key.sym = SDLK_RETURN;
    key.mod = KMOD_LALT;
    EXPECT_TRUE(controls.takeScreenKey(key, true)) << "Alt+Return switches";
    // Alt is cleared before the release, so the release can only be recognised by the press that
    // was taken, not by its own modifiers.
    key.mod = KMOD_NONE;
    EXPECT_TRUE(controls.takeScreenKey(key, false)) << "its release is taken too, Alt let go first";
    EXPECT_FALSE(controls.takeScreenKey(key, true)) << "Return alone is the menu's";
    // The earlier taken release has ended the Alt+Return pair, so this release, after a plain
    // press, is left for others.
    EXPECT_FALSE(controls.takeScreenKey(key, false));
    key.sym = SDLK_a;
    key.mod = KMOD_LALT;
    EXPECT_FALSE(controls.takeScreenKey(key, true)) << "Alt with another key";
}

// Fills only the joystick button member of the event union, in the order type, pad, button, state.
// The casts are needed because braces do not allow an int variable to narrow to a byte.
SDL_Event buttonEvent(int pad, int button, bool down) {
    SDL_Event e{};
    e.jbutton = {uint8_t(down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP), uint8_t(pad), uint8_t(button),
                 uint8_t(down ? SDL_PRESSED : SDL_RELEASED)};
    return e;
}

// The same for a d-pad movement; the third value picks hat 0 of the pad.
SDL_Event hatEvent(int pad, int value) {
    SDL_Event e{};
    e.jhat = {SDL_JOYHATMOTION, uint8_t(pad), 0, uint8_t(value)};
    return e;
}

// One row of the pad table. The kind decides whether input or key is compared; the other one is a
// filler.
struct PadCase {
    const char* what;
    SDL_Event event;
    bool menuOnScreen;
    Command::Kind kind;
    WorldInput input; // for PlayerKey
    SDLKey key;       // for MenuKey and PressKey
};

TEST(Controls, TranslatePadEventsForTheSeatedPlayersAndTheMenu) {
    Settings& settings = Settings::instance();
    // Settings is shared by the whole process, so the seats are kept here and put back at the end.
    const int bluePad = settings.pad_blue, redPad = settings.pad_red;
    // Blue sits at pad 0 and red at pad 1, so an event from pad 1 must come out as player 1.
    settings.pad_blue = 0, settings.pad_red = 1;
    const PadCase cases[] = {
        {"red's pad jumps", buttonEvent(1, PadTranslator::jumpButton, true), false, Command::PlayerKey,
         WorldInput::keyDown(1, Jump), SDLK_UNKNOWN},
        {"blue's pad fires", buttonEvent(0, PadTranslator::fireButton, true), false, Command::PlayerKey,
         WorldInput::keyDown(0, Fire), SDLK_UNKNOWN},
        {"start works as escape",
         buttonEvent(0, PadTranslator::startButtons[0], true),
         false,
         Command::PressKey,
         {},
         SDLK_ESCAPE},
        {"the d-pad steps up the menu", hatEvent(1, SDL_HAT_UP), true, Command::MenuKey, {}, SDLK_UP},
        {"fire chooses in the menu",
         buttonEvent(0, PadTranslator::fireButton, true),
         true,
         Command::MenuKey,
         {},
         SDLK_RETURN},
    };
    for (const PadCase& c : cases) {
        Controls controls;
        controls.openPads();
        Command commands[Controls::maxPadCommands];
        // The return value is the number of commands written to the array. The assertion stops the
        // test before commands[0] is read if there is not exactly one.
        ASSERT_EQ(controls.padCommands(c.event, c.menuOnScreen, commands), 1) << c.what;
        EXPECT_EQ(commands[0].kind, c.kind) << c.what;
        if (c.kind == Command::PlayerKey) {
            EXPECT_TRUE(sameInput(commands[0].input, c.input)) << c.what;
        } else {
            EXPECT_EQ(commands[0].key, c.key) << c.what;
        }
        controls.closePads();
    }
    Controls unseated;
    Command commands[Controls::maxPadCommands];
    // With -1 in both seats pad 0 belongs to nobody. The seats change after unseated is
    // constructed, so they must be read in openPads or later for the count to be 0.
    settings.pad_blue = settings.pad_red = -1;
    unseated.openPads();
    EXPECT_EQ(unseated.padCommands(buttonEvent(0, 0, true), false, commands), 0) << "a pad of no player";
    settings.pad_blue = bluePad, settings.pad_red = redPad;
}

} // namespace
