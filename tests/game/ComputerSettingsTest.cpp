// The computer's two config.ini keys: in range they are taken, out of range they fall back to
// their defaults with one warning line each on standard error.
#include "game/Settings.h"

#include "support/CaseName.h"
#include "support/WarningLines.h"

#include <gtest/gtest.h>

namespace {

struct ComputerSettingsCase {
    const char* name;
    const char* text;
    // The values expected after reading, which are the defaults 0 and 2 for a key that the text
    // leaves out or sets out of range.
    int players, skill;
    const char* warning; // "" for none
};

// GoogleTest finds this by its name and prints the case's name in messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ComputerSettingsCase& c, std::ostream* os) {
    *os << c.name;
}

// Both ends of each range are covered from outside: -1 and 3 for the players, 0 and 4 for the
// skill.
const ComputerSettingsCase computerSettingsCases[] = {
    {"missing keys give the defaults", "scrw = 800\n", 0, 2, ""},
    {"red played at skill 3", "cpu_players = 1\ncpu_skill = 3\n", 1, 3, ""},
    {"both played at skill 1", "cpu_players = 2\ncpu_skill = 1\n", 2, 1, ""},
    {"three players fall back to none", "cpu_players = 3\n", 0, 2,
     "cpu_players = 3 is not within 0..2; using 0\n"},
    {"negative players fall back to none", "cpu_players = -1\n", 0, 2,
     "cpu_players = -1 is not within 0..2; using 0\n"},
    {"skill 0 falls back to 2", "cpu_players = 1\ncpu_skill = 0\n", 1, 2,
     "cpu_skill = 0 is not within 1..3; using 2\n"},
    {"skill 4 falls back to 2", "cpu_skill = 4\n", 0, 2, "cpu_skill = 4 is not within 1..3; using 2\n"},
};

class ComputerSettings : public ::testing::TestWithParam<ComputerSettingsCase> {};

TEST_P(ComputerSettings, OutOfRangeFallsBackWithAWarning) {
    const ComputerSettingsCase& c = GetParam();
    // A fresh object for each case, so no value carries over from the case before.
    Settings settings;
    const std::string warning = configWarnings(c.text, settings);
    EXPECT_EQ(settings.cpu_players, c.players) << "the players the computer plays";
    EXPECT_EQ(settings.cpu_skill, c.skill) << "the computer's skill";
    // The whole text is compared, so an extra warning fails as surely as a missing one.
    EXPECT_EQ(warning, c.warning) << "one warning line for a value out of range";
}

INSTANTIATE_TEST_SUITE_P(Table, ComputerSettings, ::testing::ValuesIn(computerSettingsCases), CaseName());

} // namespace
