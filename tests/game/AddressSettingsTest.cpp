// Settings from a web page's address: config.ini's keys with plain values are read ahead of
// config.ini's lines through the same checks; anything else is ignored with a warning.
#include "game/AddressSettings.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Feeds query strings and a config text to AddressSettings::apply, then compares the Settings
// record with the expected values and counts the lines printed on standard error. Two tables drive
// parameterised tests, one for plain settings and one for links to online rooms; single tests
// cover the length limit, the key names, the rules of play and the returned flag. Each applied
// query starts from its own Settings record, so no case sees another's values. Capturing standard
// error has to start before the call and end after it, since googletest allows one such capture at
// a time.
struct AddressCase {
    const char* name;
    const char* query;
    // Expected after the call. A key the address leaves out keeps the config's value, but a bad
    // number does not fall back to it: "cpu_skill=1x" gives the default 2, not the config's 3,
    // because the address has already set that key.
    int cpuPlayers, cpuSkill, scrw;
    const char* host;
    int warnings; // lines on standard error
};

// Googletest finds this by argument type when it prints a parameter; without it a failing case
// would be shown as the raw bytes of the struct.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

// The query is read ahead of a config.ini of "scrw 800, host localhost, cpu_skill 3".
const AddressCase addressCases[] = {
    {"empty query changes nothing", "", 0, 3, 800, "localhost", 0},
    {"a lone question mark changes nothing", "?", 0, 3, 800, "localhost", 0},
    {"computer plays red at skill 2", "?cpu_players=1&cpu_skill=2", 1, 2, 800, "localhost", 0},
    {"unnamed keys keep their config value", "?cpu_players=2", 2, 3, 800, "localhost", 0},
    {"empty pairs are skipped", "?&&cpu_players=1&", 1, 3, 800, "localhost", 0},
    {"out of range falls back as in config", "?cpu_players=9", 0, 3, 800, "localhost", 1},
    {"unknown key is ignored", "?cheat=1&cpu_players=1", 1, 3, 800, "localhost", 1},
    {"key without value is ignored", "?cpu_players&cpu_skill=1", 0, 1, 800, "localhost", 1},
    {"key with empty value is ignored", "?cpu_players=", 0, 3, 800, "localhost", 1},
    {"a bad number gets config's warning and default", "?cpu_skill=1x", 0, 2, 800, "localhost", 1},
    {"a number too large for an int gets the default", "?cpu_skill=99999999999999999999", 0, 2, 800,
     "localhost", 1},
    {"overlong value is ignored", "?host=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     0, 3, 800, "localhost", 1},
    {"negative number is read", "?scrw=-5", 0, 3, -5, "localhost", 0},
    {"escaped text is not decoded", "?host=a%20b", 0, 3, 800, "localhost", 1},
    {"plain host is read", "?host=game.example-1", 0, 3, 800, "game.example-1", 0},
    {"line breaks cannot smuggle keys", "?host=x%0Acpu_players%3D2", 0, 3, 800, "localhost", 1},
    {"spaces cannot smuggle keys", "?host=x cpu_players 2", 0, 3, 800, "localhost", 1},
};

// Empty because the cases share no set-up; it only ties the test body to its parameter type.
class AddressSettingsQueries : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressSettingsQueries, ReadAheadOfConfigIni) {
    const AddressCase& c = GetParam();
    TempDir dir;
    const std::string configText = "scrw 800\nhost localhost\ncpu_skill 3\n";
    const std::string config = dir.write("config.ini", configText);
    Settings settings;
    // Puts the record in the state the config alone gives, which the rows that change nothing rely
    // on for their 3 and 800. It runs before the capture starts, so nothing it prints is counted
    // as a warning.
    settings.read(config.c_str());
    ::testing::internal::CaptureStderr();
    // Takes the config's text, not its path, and it must be the same text as the file read above
    // for the expected values to hold.
    AddressSettings::apply(c.query, configText, settings);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.cpu_players, c.cpuPlayers) << "the players the computer plays";
    EXPECT_EQ(settings.cpu_skill, c.cpuSkill) << "the computer's skill";
    EXPECT_EQ(settings.scrw, c.scrw) << "the window width";
    EXPECT_STREQ(settings.host, c.host) << "the host";
    // One newline counts as one warning, so a message spread over two lines would fail the case.
    // The captured text is printed on a mismatch.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), c.warnings) << warnings;
}

// The prefix becomes part of the test's full name, so a filter such as
// Table/AddressSettingsQueries.* runs these rows alone.
INSTANTIATE_TEST_SUITE_P(Table, AddressSettingsQueries, ::testing::ValuesIn(addressCases), CaseName());

// A link to an online room: the relay's address, the room and whether to watch it.
struct RoomCase {
    const char* name;
    const char* query;
    // The address after decoding, or "" when it was refused.
    const char* relay;
    int online; // -1 off, 1 join, 2 watch
    // Compared only when online is 0 or more. It is in capitals even where the link is not:
    // "acdefg" is expected as "ACDEFG".
    const char* room;
    int warnings;
};

void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.name;
}

// Unlike host in the table above, the relay is decoded, so the checks must hold for the decoded
// text: "%3A" passes as a colon, while "%20", "%0A", "%00" and "%3D" each cost the whole relay.
// Without a relay the room is off too, which is why the http row expects two warnings, one for the
// address and one for the room.
const RoomCase roomCases[] = {
    {"a relay alone gives the menu its online items", "?relay=ws://127.0.0.1:7777", "ws://127.0.0.1:7777", -1,
     "", 0},
    {"a room joins it", "?relay=ws://h.example:7777&room=acdefg", "ws://h.example:7777", 1, "ACDEFG", 0},
    {"watch=1 watches it, in any order", "?watch=1&room=ACDEFG&relay=wss://h.example/r/1/",
     "wss://h.example/r/1/", 2, "ACDEFG", 0},
    {"watch=0 joins", "?relay=ws://h:1&room=ACDEFG&watch=0", "ws://h:1", 1, "ACDEFG", 0},
    {"an escaped relay is decoded", "?relay=ws%3A%2F%2F127.0.0.1%3A7777&room=ACDEFG", "ws://127.0.0.1:7777",
     1, "ACDEFG", 0},
    {"the first room counts", "?relay=ws://h:1&room=ACDEFG&room=HJKMNP&room=bad", "ws://h:1", 1, "ACDEFG", 1},
    {"a code of look-alikes is refused", "?relay=ws://h:1&room=ABCDE0", "ws://h:1", -1, "", 1},
    {"a long code is refused", "?relay=ws://h:1&room=ACDEFGH", "ws://h:1", -1, "", 1},
    {"watch needs a room", "?relay=ws://h:1&watch=1", "ws://h:1", -1, "", 1},
    {"watch is 0 or 1", "?relay=ws://h:1&room=ACDEFG&watch=yes", "ws://h:1", 1, "ACDEFG", 1},
    {"a room needs a relay (config.ini's warning)", "?room=ACDEFG", "", -1, "", 1},
    {"an http address is no relay", "?relay=http://h:1&room=ACDEFG", "", -1, "", 2},
    {"a bad port is no relay", "?relay=ws://h:99999", "", -1, "", 1},
    {"a broken escape is refused", "?relay=ws%3A%2F%2Fh%3", "", -1, "", 1},
    {"an escaped space is refused", "?relay=ws://h:1/a%20b", "", -1, "", 1},
    {"an '=' cannot cut the address", "?relay=ws://h:1/p%3Dq", "", -1, "", 1},
    {"escaped line breaks cannot smuggle keys", "?relay=ws://h:1/%0Acpu_players%202", "", -1, "", 1},
    {"an escaped zero cannot end the address early", "?relay=ws://h/p%00%0Acpu_players%202", "", -1, "", 1},
    {"an address longer than the setting holds is refused (a host of 250 letters)",
     "?relay=ws://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa:1/",
     "", -1, "", 1},
};

class AddressRoomLinks : public ::testing::TestWithParam<RoomCase> {};

TEST_P(AddressRoomLinks, SetTheRelayAndTheRoom) {
    const RoomCase& c = GetParam();
    Settings settings;
    ::testing::internal::CaptureStderr();
    // This config names neither relay nor room, so whatever the checks below find came from the
    // address or the defaults.
    AddressSettings::apply(c.query, "scrw 800\n", settings);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ(settings.relay, c.relay) << "the relay";
    EXPECT_EQ(settings.online, c.online) << "the room's mode";
    // With the room off, both sides become "", so whatever online_room then holds is not tested.
    EXPECT_STREQ(settings.online >= 0 ? settings.online_room : "", c.online >= 0 ? c.room : "") << "the room";
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), c.warnings) << warnings;
}

INSTANTIATE_TEST_SUITE_P(Table, AddressRoomLinks, ::testing::ValuesIn(roomCases), CaseName());

TEST(AddressSettings, OverlongQueryIsIgnoredWhole) {
    // The valid pair comes first and the filler alone reaches the limit, making the query 15
    // characters too long. Were it cut short instead of dropped, cpu_players would still get
    // through and the test would fail.
    const std::string query = "?cpu_players=1&" + std::string(AddressSettings::maxQueryLength, 'x');
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(AddressSettings::toPropertyText(query.c_str()), "") << "nothing taken from an overlong query";
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "") << "a warning says why";
}

// The keys an address may name are the keys the settings reader takes, and no others.
TEST(AddressSettings, NamesExactlyTheKeysConfigIniHas) {
    for (const char* key : {"scrw", "host", "fullscreen", "cpu_players", "music", "network_delay_ms",
                            "record_replays", "start_health"})
        EXPECT_TRUE(Settings::isKey(key)) << key << " is a config.ini key";
    // Near misses: wrong case, a trailing space, the start of a real key and a real key with a
    // character added. A match by prefix or without regard to case would let one through.
    for (const char* key : {"", "cheat", "SCRW", "scrw ", "cpu", "host2"})
        EXPECT_FALSE(Settings::isKey(key)) << "\"" << key << "\" is not a config.ini key";
}

// Every key of the shipped config.ini can be given in the address.
TEST(AddressSettings, TakesEveryKeyOfTheShippedConfigIni) {
    const std::string config = fileContents(ZAPRA_SOURCE_DIR "/config.ini");
    ASSERT_FALSE(config.empty());
    std::istringstream lines(config);
    size_t keys = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The key ends at the first space, equals sign or tab, so "scrw = 800" gives "scrw"; a
        // line with none of them is taken whole.
        const std::string key = line.substr(0, line.find_first_of(" =\t"));
        EXPECT_TRUE(Settings::isKey(key.c_str())) << key;
        ++keys;
    }
    // Guards against a loop that met hardly any keys and so passed without testing much.
    EXPECT_GT(keys, 10u) << "the shipped config.ini was read";
}

// The settings of play ride in the address, ahead of a config.ini of "wind 1", as in config.ini:
// a bad value gets config.ini's warning and its default, off.
TEST(AddressSettings, CarryTheSettingsOfPlayWithConfigInisChecks) {
    const struct {
        const char* query;
        // The craters and specials columns are compared as on or off. Where wind is not in the
        // query the config's 1 is expected; "wind=7" gives 0 instead, as a refused value does not
        // bring the config's back.
        int wind, craters, suddenDeath, settingsMenu, specials, warnings;
    } cases[] = {
        {"?wind=2&craters=1&sudden_death=60&specials=1", 2, 1, 60, 0, 1, 0},
        {"?settings_menu=1", 1, 0, 0, 1, 0, 0},
        {"?wind=7&craters=2&sudden_death=soon&settings_menu=-1&specials=2", 0, 0, 0, 0, 0, 5},
        {"?sudden_death=3601", 1, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        Settings settings;
        ::testing::internal::CaptureStderr();
        // True means a pair was taken, not that its value was good: the third row returns true
        // although all five of its values are refused.
        EXPECT_TRUE(AddressSettings::apply(c.query, "wind 1\n", settings)) << c.query;
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        const WorldRules rules = settings.rules();
        EXPECT_EQ(rules.wind, c.wind) << c.query;
        EXPECT_EQ(rules.craters, c.craters != 0) << c.query;
        EXPECT_EQ(rules.suddenDeath, c.suddenDeath) << c.query;
        EXPECT_EQ(settings.settings_menu, c.settingsMenu) << c.query;
        EXPECT_EQ(rules.specials, c.specials != 0) << c.query;
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), c.warnings)
            << c.query << ": " << warnings;
    }
}

TEST(AddressSettings, NoAcceptablePairChangesNothing) {
    Settings settings;
    // Differs from both the default 0 and the 1 in the config text below, so finding 2 afterwards
    // shows the record was neither reset nor read again.
    settings.cpu_players = 2;
    ::testing::internal::CaptureStderr();
    // One pair has an unknown key and the other no value, so nothing is taken and the config text
    // is not applied either.
    EXPECT_FALSE(AddressSettings::apply("?cheat=1&cpu_players", "cpu_players 1\n", settings));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.cpu_players, 2) << "the record is unchanged";
}

} // namespace
