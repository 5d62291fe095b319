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

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

const SettingsCase settingsCases[] = {
    {"full file", "scrw = 1024\nscrh = 768\nfullscreen = 0\nhost = example\nrecv_port = 5001\nsend_port = 5002\n",
     1024, 768, false, "example", 5001, 5002},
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

} // namespace
