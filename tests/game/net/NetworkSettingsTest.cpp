#include "game/Settings.h"

#include "support/CaseName.h"
#include "support/WarningLines.h"

#include <gtest/gtest.h>

namespace {

// The network keys: which player this machine plays, and the input delay. A bad value falls back
// to the one-keyboard game (or the default delay) with a one-line warning.
struct NetworkCase {
    const char* name;
    const char* text;
    int side, delayMs;
    const char* warnings; // "" for none; each line follows the file's path and ": "
};

void PrintTo(const NetworkCase& c, std::ostream* os) {
    *os << c.name;
}

const NetworkCase networkCases[] = {
    {"missing keys: off and the default delay", "scrw = 800\n", -1, 100, ""},
    {"off", "network = off\n", -1, 100, ""},
    {"blue", "network = blue\nnetwork_delay_ms = 50\n", 0, 50, ""},
    {"red", "network = red\nnetwork_delay_ms = 0\n", 1, 0, ""},
    {"upper case is a side too", "network = RED\n", 1, 100, ""},
    {"a number is not a side", "network = 1\n", -1, 100,
     "network = 1 is not one of off, blue, red; using off\n"},
    {"negative delay", "network_delay_ms = -5\n", -1, 100,
     "network_delay_ms = -5 is not within 0..1000; using 100\n"},
    {"delay over a second", "network_delay_ms = 5000\n", -1, 100,
     "network_delay_ms = 5000 is not within 0..1000; using 100\n"},
};

class NetworkSettings : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkSettings, BadValuesFallBackWithAWarning) {
    const NetworkCase& c = GetParam();
    Settings settings;
    const std::string warnings = configWarnings(c.text, settings);
    EXPECT_EQ(settings.network, c.side) << "the player this machine plays";
    EXPECT_EQ(settings.network_delay_ms, c.delayMs) << "the input delay";
    EXPECT_EQ(warnings, c.warnings) << "one warning line per bad value";
}

INSTANTIATE_TEST_SUITE_P(Table, NetworkSettings, ::testing::ValuesIn(networkCases), CaseName());

} // namespace
