#include "game/Settings.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct SettingsCase {
    const char* name;
    const char* text;
    int scrw, scrh;
    bool fullscreen;
    const char* host;
    int recvPort, sendPort;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

const SettingsCase settingsCases[] = {
    {"full file",
     "scrw = 1024\nscrh = 768\nfullscreen = 0\nhost = example\nrecv_port = 5001\nsend_port = 5002\n", 1024,
     768, false, "example", 5001, 5002},
    {"fullscreen 2 is on", "scrw 800\nscrh 600\nfullscreen 2\n", 800, 600, true, "", 0, 0},
    {"fullscreen starting with a letter is off", "fullscreen = yes\n", 0, 0, false, "", 0, 0},
    {"only the size", "scrw = 640\nscrh = 480\n", 640, 480, false, "", 0, 0},
    {"third line without value drops everything", "scrw = 640\nscrh = 480\nfullscreen\n", 0, 0, false, "", 0,
     0},
};

class SettingsFiles : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFiles, ReadAllOrNothing) {
    const SettingsCase& c = GetParam();
    TempDir dir;
    Settings settings;
    settings.read(dir.write("config.ini", c.text).c_str());
    EXPECT_EQ(settings.scrw, c.scrw) << c.name;
    EXPECT_EQ(settings.scrh, c.scrh) << c.name;
    EXPECT_EQ(settings.fullscreen, c.fullscreen) << c.name;
    EXPECT_STREQ(settings.host, c.host) << c.name;
    EXPECT_EQ(settings.recv_port, c.recvPort) << c.name;
    EXPECT_EQ(settings.send_port, c.sendPort) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFiles, ::testing::ValuesIn(settingsCases), CaseName());

TEST(Settings, MissingFileLeavesEverythingZero) {
    Settings settings;
    settings.read("/nonexistent/config.ini");
    EXPECT_EQ(settings.scrw, 0);
    EXPECT_EQ(settings.scrh, 0);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_STREQ(settings.host, "");
}

// The health keys: a start above the ceiling would make players unhurtable, a negative start
// would end the round on its first frame; such values fall back to the defaults with a warning.
struct HealthCase {
    const char* name;
    const char* text;
    int start, ceiling;
    const char* warnings; // "" for none; each line follows the file's path and ": "
};

void PrintTo(const HealthCase& c, std::ostream* os) {
    *os << c.name;
}

const HealthCase healthCases[] = {
    {"missing keys give the defaults", "scrw = 800\n", 5, 10, ""},
    {"in range values are taken", "start_health = 3\nmax_health = 7\n", 3, 7, ""},
    {"start at the ceiling", "start_health = 20\nmax_health = 20\n", 20, 20, ""},
    {"start of zero", "start_health = 0\n", 0, 10, ""},
    {"start above the ceiling", "start_health = 12\nmax_health = 10\n", 5, 10,
     "start_health = 12 is not within 0..10; using 5\n"},
    {"negative start", "start_health = -1\n", 5, 10, "start_health = -1 is not within 0..10; using 5\n"},
    {"ceiling of zero", "max_health = 0\n", 5, 10, "max_health = 0 is not within 1..100; using 10\n"},
    {"huge ceiling", "max_health = 100000\n", 5, 10, "max_health = 100000 is not within 1..100; using 10\n"},
    {"low ceiling caps the default start", "start_health = 9\nmax_health = 3\n", 3, 3,
     "start_health = 9 is not within 0..3; using 3\n"},
};

class HealthSettings : public ::testing::TestWithParam<HealthCase> {};

TEST_P(HealthSettings, OutOfRangeFallsBackWithAWarning) {
    const HealthCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("config.ini", c.text);
    Settings settings;
    ::testing::internal::CaptureStderr();
    settings.read(path.c_str());
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.start_health, c.start) << "the health at round start";
    EXPECT_EQ(settings.max_health, c.ceiling) << "the health ceiling";
    EXPECT_EQ(warnings, c.warnings[0] ? path + ": " + c.warnings : "") << "one warning line per bad value";
}

INSTANTIATE_TEST_SUITE_P(Table, HealthSettings, ::testing::ValuesIn(healthCases), CaseName());

} // namespace
