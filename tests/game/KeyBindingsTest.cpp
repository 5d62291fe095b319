// Own keys from config.ini: the texts keys_blue and keys_red become the key table in force, or
// give way to today's keys with a one-line warning, and the table answers both ways.
#include "game/KeyBindings.h"
#include "game/ComputerPlayer.h"
#include "game/Settings.h"

#include "support/CaseName.h"
#include "support/GlWindow.h"
#include "support/TempDir.h"
#include "support/WarningLines.h"

#include <gtest/gtest.h>
#include <iterator>

namespace {

// The key texts go to read() directly; this path is what each expected warning line starts with.
const char* const path = "/home/player/config.ini";
// The game's own keys a player may not take, as the game reserves them (a few of them).
const SDLKey reserved[] = {SDLK_RETURN, SDLK_ESCAPE, SDLK_m, SDLK_F12, SDLK_q, SDLK_KP_PLUS};

struct BindingCase {
    const char* name;
    const char* blue;
    const char* red;
    // The spelling is the normalised one, in small letters with one blank between names: "J  L\tI
    // k Right Shift" comes back as "j l i k right shift".
    const char* blueInForce; // as config.ini would spell them
    const char* redInForce;
    const char* warnings; // each line after the file's path and ": "; "" for none
};

void PrintTo(const BindingCase& c, std::ostream* os) {
    *os << c.name;
}

// Keys are written in the order walk left, walk right, aim up, aim down, fire. A name may be two
// words, so in "left right up down right shif" the fifth name falls back to plain "right", already
// the second key, and the repeat is reported rather than the unknown "shif". The last case needs
// two steps: red's own "left" clashes with blue's and red returns to today's keys, but those hold
// "left" too, so blue must give way as well, and the warnings come in that order. In the swap case
// neither player clashes, because own texts are compared with each other and not with today's
// keys.
const BindingCase bindingCases[] = {
    {"no keys given are today's", "", "", "a d w s space", "left right up down p", ""},
    {"own keys for blue", "j l i k left ctrl", "", "j l i k left ctrl", "left right up down p", ""},
    {"names in any letter case, blanks and tabs between", "J  L\tI k Right Shift", "", "j l i k right shift",
     "left right up down p", ""},
    {"keypad keys by their bracketed names", "", "[4] [6] [8] [5] [0]", "a d w s space",
     "[4] [6] [8] [5] [0]", ""},
    {"the players swap their keys", "left right up down p", "a d w s space", "left right up down p",
     "a d w s space", ""},
    {"an unknown name", "a d w s spcae", "", "a d w s space", "left right up down p",
     "keys_blue = a d w s spcae: spcae is not a key name; using a d w s space\n"},
    {"a half-written two-word name", "", "left right up down right shif", "a d w s space",
     "left right up down p",
     "keys_red = left right up down right shif: right is given twice; using left right up down p\n"},
    {"too few keys", "a d w", "", "a d w s space", "left right up down p",
     "keys_blue = a d w: names 3 keys, not 5 (walk left, walk right, aim up, aim down, fire); using a d w s "
     "space\n"},
    {"too many keys", "a d w s space x", "", "a d w s space", "left right up down p",
     "keys_blue = a d w s space x: names 6 keys, not 5 (walk left, walk right, aim up, aim down, fire); "
     "using a d w s space\n"},
    {"a key given twice", "a d w w space", "", "a d w s space", "left right up down p",
     "keys_blue = a d w w space: w is given twice; using a d w s space\n"},
    {"the mute key", "a d w s m", "", "a d w s space", "left right up down p",
     "keys_blue = a d w s m: m is one of the game's own keys; using a d w s space\n"},
    {"the menu's escape", "", "escape right up down p", "a d w s space", "left right up down p",
     "keys_red = escape right up down p: escape is one of the game's own keys; using left right up down p\n"},
    {"the menu's return", "a d w s return", "", "a d w s space", "left right up down p",
     "keys_blue = a d w s return: return is one of the game's own keys; using a d w s space\n"},
    {"the screenshot key", "", "left right up down f12", "a d w s space", "left right up down p",
     "keys_red = left right up down f12: f12 is one of the game's own keys; using left right up down p\n"},
    {"red takes one of blue's keys", "", "a right up down p", "a d w s space", "left right up down p",
     "keys_red = a right up down p: a is blue's key; using left right up down p\n"},
    {"blue takes one of red's keys", "a d w s p", "", "a d w s space", "left right up down p",
     "keys_blue = a d w s p: p is red's key; using a d w s space\n"},
    {"both own, red gives way", "j l i k space", "j b c e f", "j l i k space", "left right up down p",
     "keys_red = j b c e f: j is blue's key; using left right up down p\n"},
    {"both own, then blue clashes with red's own", "left right up down x", "left j k l o", "a d w s space",
     "left right up down p",
     "keys_red = left j k l o: left is blue's key; using left right up down p\n"
     "keys_blue = left right up down x: left is red's key; using a d w s space\n"},
};

class KeyBindingsRead : public ::testing::TestWithParam<BindingCase> {
protected:
    // SDL knows its key names once its video has started.
    static void SetUpTestSuite() { ASSERT_TRUE(GlWindow::startVideo()); }
};

TEST_P(KeyBindingsRead, GivesOwnKeysOrTodaysWithAWarning) {
    const BindingCase& c = GetParam();
    // A table of the case's own, which starts with today's keys, so no case depends on the one
    // before it.
    KeyBindings keys;
    ::testing::internal::CaptureStderr();
    // The capture has to be open before this call, since the warnings are written to stderr while
    // the texts are being read.
    keys.read(c.blue, c.red, path, reserved, int(std::size(reserved)));
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(keys.spelling(0), c.blueInForce) << "blue's keys in force";
    EXPECT_EQ(keys.spelling(1), c.redInForce) << "red's keys in force";
    // warningLines() puts the path in front of each expected line, so the whole output is compared
    // and an extra warning fails the case too.
    EXPECT_EQ(warnings, warningLines(path, c.warnings))
        << "one line per refused player, naming the file, the key and today's keys";
}

INSTANTIATE_TEST_SUITE_P(Table, KeyBindingsRead, ::testing::ValuesIn(bindingCases), CaseName());

TEST(KeyBindings, EveryKeyAnswersBothWaysAndTheComputerPressesTheKeysInForce) {
    ASSERT_TRUE(GlWindow::startVideo());
    // The shared table is changed here, not a local one, because ComputerPlayer's functions take
    // no table and answer from the one in force. The next line must therefore copy it by value; a
    // reference would change along with it and leave nothing to restore.
    KeyBindings& inForce = KeyBindings::instance();
    const KeyBindings todays = inForce;
    inForce.read("j l i k right ctrl", "[4] [6] [8] [5] [0]", path, reserved, int(std::size(reserved)));
    // Each key is followed in both directions: from player and action to the SDL key, then from
    // that key back to the same player and action. A table updated in one direction only would
    // fail here.
    for (int p = 0; p < 2; ++p) {
        SDLKey computerKeys[keyboardKeyCount];
        ComputerPlayer::keysOf(p, computerKeys);
        for (int k = 0; k < keyboardKeyCount; ++k) {
            const SDLKey sym = inForce.keyOf(p, PlayerKey(k));
            EXPECT_EQ(computerKeys[k], sym) << "the computer presses the keys in force";
            // Starting values that a right answer has to overwrite: -1 is no player, and Jump has
            // no keyboard key that could lead back to it.
            int player = -1;
            PlayerKey key = Jump;
            ASSERT_TRUE(ComputerPlayer::playerKeyOf(sym, player, key)) << SDL_GetKeyName(sym);
            EXPECT_EQ(player, p);
            EXPECT_EQ(key, k);
        }
        EXPECT_EQ(inForce.keyOf(p, Jump), SDLK_UNKNOWN)
            << "a keyboard jumps by a double tap, with no key of its own";
    }
    int player = -1;
    PlayerKey key = Jump;
    // SDLK_a was blue's walk left before the read, so this fails if old entries stay in the table
    // beside the new ones. SDLK_m, on the next line, belongs to the game and to neither player.
    EXPECT_FALSE(inForce.playerKeyOf(SDLK_a, player, key)) << "today's blue keys are free again";
    EXPECT_FALSE(inForce.playerKeyOf(SDLK_m, player, key));
    // Puts the shared table back, so that tests run later in the same process start from today's
    // keys.
    inForce = todays;
}

// The panel's order differs from that of config.ini: aim up, aim down, walk left, walk right, then
// fire after the plus sign. So "a d w s space" reads "w, s, a, d + space". The second argument is
// the wording for the arrow keys as a group, used when all four stand for their own directions.
TEST(KeyBindings, TheHowToPlayPanelNamesTheKeysInForce) {
    ASSERT_TRUE(GlWindow::startVideo());
    KeyBindings keys;
    EXPECT_EQ(keys.describe(0, "ok tuslari"), "w, s, a, d + space") << "today's blue line, as it always read";
    EXPECT_EQ(keys.describe(1, "ok tuslari"), "ok tuslari + p") << "today's red line";
    keys.read("j l i k left ctrl", "left right up down right shift", path, reserved,
              int(std::size(reserved)));
    EXPECT_EQ(keys.describe(0, "ok tuslari"), "i, k, j, l + left ctrl")
        << "aim up, aim down, walk left, walk right";
    EXPECT_EQ(keys.describe(1, "arrow keys"), "arrow keys + right shift")
        << "the four arrows in their places";
    // Only walk left and walk right are exchanged here, yet the group wording must go for all four
    // keys, or the panel would hide the exchange.
    keys.read("a d w s space", "right left up down p", path, reserved, int(std::size(reserved)));
    EXPECT_EQ(keys.describe(1, "ok tuslari"), "up, down, right, left + p")
        << "arrows in other places are named";
}

} // namespace
