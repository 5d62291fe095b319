// The input keys of config.ini as Settings reads them: each player's pad, checked at once, and
// the own-key texts, kept whole for KeyBindings (which needs SDL's key names to check them).
#include "game/Settings.h"

#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/WarningLines.h"

#include <gtest/gtest.h>

namespace {

struct PadCase {
    const char* name;
    const char* text;
    // The pads expected after reading, so a refused value appears here as its fallback; -1 is
    // itself an accepted value.
    int blue, red;
    const char* warnings; // each line after the file's path and ": "; "" for none
};

void PrintTo(const PadCase& c, std::ostream* os) {
    *os << c.name;
}

// Red's fallback depends on blue's pad. With pad_blue = 1 alone, red's usual pad 1 is taken, so
// red gets 0 without a warning; with pad_red = 1 written as well, the result is the same but the
// written value is reported. Where blue has pad 2, a clashing red goes back to 1, which is free.
const PadCase padCases[] = {
    {"missing keys: the first pad plays blue, the second red", "scrw = 800\n", 0, 1, ""},
    {"other pads", "pad_blue = 3\npad_red = 2\n", 3, 2, ""},
    {"no pads", "pad_blue = -1\npad_red = -1\n", -1, -1, ""},
    {"blue plays without one", "pad_blue = -1\n", -1, 1, ""},
    {"pads swapped", "pad_blue = 1\npad_red = 0\n", 1, 0, ""},
    {"an index below -1", "pad_blue = -2\n", 0, 1, "pad_blue = -2 is not within -1..15; using 0\n"},
    {"an index past the last", "pad_red = 16\n", 0, 1, "pad_red = 16 is not within -1..15; using 1\n"},
    {"a word", "pad_red = second\n", 0, 1, "pad_red = second is not a whole number; using 1\n"},
    {"one pad for both", "pad_blue = 2\npad_red = 2\n", 2, 1, "pad_red = 2 is pad_blue's pad too; using 1\n"},
    {"blue on the second pad: red takes the first", "pad_blue = 1\n", 1, 0, ""},
    {"both on the second pad", "pad_blue = 1\npad_red = 1\n", 1, 0,
     "pad_red = 1 is pad_blue's pad too; using 0\n"},
};

class PadSettings : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadSettings, BadValuesFallBackWithAWarning) {
    const PadCase& c = GetParam();
    Settings settings;
    // Fills settings as well as returning the warnings, so it has to run before the pads are
    // compared.
    const std::string warnings = configWarnings(c.text, settings);
    EXPECT_EQ(settings.pad_blue, c.blue) << "blue's pad";
    EXPECT_EQ(settings.pad_red, c.red) << "red's pad";
    EXPECT_EQ(warnings, c.warnings) << "one warning line per bad value";
}

INSTANTIATE_TEST_SUITE_P(Table, PadSettings, ::testing::ValuesIn(padCases), CaseName());

TEST(InputSettings, OwnKeyTextsAreKeptWhole) {
    TempDir dir;
    Settings settings;
    // The two lines differ in the blanks around the equals sign, which are not part of the value,
    // while the double blank inside the red text must survive.
    settings.read(
        dir.write("config.ini", "keys_blue = j l i k right ctrl\nkeys_red=[4] [6]  [8] [5] [0]\n").c_str());
    EXPECT_STREQ(settings.keys_blue, "j l i k right ctrl");
    EXPECT_STREQ(settings.keys_red, "[4] [6]  [8] [5] [0]") << "as written; KeyBindings splits them";
    // A fresh object, so that an empty text cannot be confused with one left by the first read.
    Settings none;
    none.read(dir.write("config.ini", "scrw = 800\n").c_str());
    EXPECT_STREQ(none.keys_blue, "") << "no text: today's keys";
}

} // namespace
