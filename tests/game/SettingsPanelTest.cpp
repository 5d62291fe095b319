// The game settings panel: when the menu offers it, how its values step and read, and the arrows'
// changes made in the settings and written to config.ini.
#include "game/SettingsPanel.h"

#include "game/Settings.h"
#include "game/gui/ChoiceTable.h"
#include "game/gui/GuiEvent.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The panel's row for `key`; the first row when there is none (the test then fails on its key).
const SettingRow& rowOf(const char* key) {
    // Wrapping row.key in std::string makes == compare characters; between two C strings it would
    // compare addresses. The reference returned points into rows() itself, not a copy, and a later
    // test relies on that to work out a row's index.
    for (const SettingRow& row : SettingsPanel::rows())
        if (std::string(row.key) == key) return row;
    // ADD_FAILURE records the failure but does not stop the test, so a row still has to be
    // returned. front() needs rows() not to be empty.
    ADD_FAILURE() << "the panel has a row for " << key;
    return SettingsPanel::rows().front();
}

// Sends the text through a real file and Settings::read, so cases meet the same parsing as a
// player's config.ini. The folder is local to this call, and only the Settings value goes back.
Settings readText(const std::string& text) {
    TempDir dir;
    Settings settings;
    settings.read(dir.write("config.ini", text).c_str());
    return settings;
}

// Only a setting of play away from its default, or settings_menu = 1, brings the panel.
TEST(SettingsPanel, IsOfferedOnlyForASettingAwayFromItsDefaultOrWhenAskedFor) {
    // In the second case scrw is 800, away from its default of 0, yet no panel is expected: the
    // screen size is not a setting of play. Naming a key with its default value does not count
    // either.
    const struct {
        const char* config;
        bool offered;
    } cases[] = {
        {"", false},
        {"scrw = 800\nwind = 0\ncraters = 0\nsudden_death = 0\nsettings_menu = 0\n", false},
        {"wind = 9\n", false}, // out of range: the default, with a warning
        {"settings_menu = 1\n", true},
        {"wind = 1\n", true},
        {"craters = 1\n", true},
        {"sudden_death = 45\n", true},
        {"specials = 1\n", true},
    };
    ::testing::internal::CaptureStderr();
    // Stderr is captured around the loop because wind = 9 warns. The text is thrown away, as only
    // offered() is judged here.
    for (const auto& c : cases)
        EXPECT_EQ(SettingsPanel::offered(readText(c.config)), c.offered) << "config.ini: " << c.config;
    ::testing::internal::GetCapturedStderr();
}

TEST(SettingsPanel, StepsThroughEachRowsValuesWithoutWrappingAndNamesThem) {
    const SettingRow& wind = rowOf("wind");
    const SettingRow& suddenDeath = rowOf("sudden_death");
    // A value between or beyond the row's steps moves to the nearest step in the direction asked:
    // 45 goes up to 60 or down to 0, and 3600 goes down to 300. At either end the value stays, as
    // wind does at 2 going up.
    const struct {
        const SettingRow& row;
        int value, direction, stepped;
    } steps[] = {
        {wind, 0, -1, 0},
        {wind, 0, 1, 1},
        {wind, 2, 1, 2},
        {suddenDeath, 0, 1, 60},
        {suddenDeath, 300, 1, 300},
        {suddenDeath, 180, -1, 120},
        {suddenDeath, 45, 1, 60},
        {suddenDeath, 45, -1, 0},
        {suddenDeath, 3600, -1, 300},
    };
    for (const auto& s : steps)
        EXPECT_EQ(SettingsPanel::stepped(s.row, s.value, s.direction), s.stepped)
            << s.row.key << " " << s.value << (s.direction > 0 ? " up" : " down");

    EXPECT_EQ(SettingsPanel::valueText(wind, 0, Language::Turkish), "kapali");
    EXPECT_EQ(SettingsPanel::valueText(wind, 2, Language::English), "strong");
    EXPECT_EQ(SettingsPanel::valueText(rowOf("craters"), 1, Language::Turkish), "acik");
    // Sudden death reads as a number with the language's unit for seconds, while the on/off and
    // strength rows read as words.
    EXPECT_EQ(SettingsPanel::valueText(suddenDeath, 90, Language::Turkish), "90 sn");
    EXPECT_EQ(SettingsPanel::valueText(suddenDeath, 90, Language::English), "90 s");
    EXPECT_EQ(SettingsPanel::valueText(rowOf("specials"), 1, Language::English), "on");
}

// The arrows change the settings record at once and config.ini's lines of the key and of
// settings_menu; every other line stays.
TEST(SettingsPanel, AnArrowChangesTheSettingAndRewritesItsLineInConfigIni) {
    TempDir dir;
    const std::string config = dir.write("config.ini", "# my own comment\nwind = 0\nscrw = 800\n");
    // The settings start from the same text as the file, but are read from a copy in another
    // folder; only the panel writes to config itself.
    Settings settings = readText(fileContents(config));
    ChoiceTable table(0, 0, 0.32f, 0.16f, "");
    SettingsPanel panel(table, settings, config, Language::English);
    // The table starts without rows; fill() adds them, so it has to run before anything is read
    // from the table.
    panel.fill();
    const int rows = int(SettingsPanel::rows().size());
    ASSERT_EQ(table.rowCount(), rows) << "a row for each setting";
    // This must be an ASSERT, because row 2 is used by number below.
    ASSERT_GE(rows, 3);
    EXPECT_STREQ(table.nameOf(2).getText(), "Sudden death");
    // The distance between two addresses in rows() is the row's index. This needs rows() to keep
    // its elements side by side and the table to list them in the same order.
    const int specialsRow = int(&rowOf("specials") - &SettingsPanel::rows().front());
    EXPECT_STREQ(table.nameOf(specialsRow).getText(), "Special shots");
    std::string error;

    EXPECT_EQ(panel.take({GuiEventCode::ChoiceLess, &table, 0}, error), SettingsPanel::Change::None)
        << "off is the lowest";
    // The event's last value is the row: row 0 is wind, which goes from 0 to 1.
    EXPECT_EQ(panel.take({GuiEventCode::ChoiceMore, &table, 0}, error), SettingsPanel::Change::Saved)
        << error;
    EXPECT_EQ(settings.wind, 1);
    EXPECT_STREQ(table.valueOf(0).getText(), "< light >");
    EXPECT_EQ(panel.take({GuiEventCode::ChoiceMore, &table, 2}, error), SettingsPanel::Change::Saved)
        << error;
    EXPECT_EQ(settings.sudden_death, 60);
    // The wind line is changed where it stands. Keys the file lacked are added at the end:
    // settings_menu with the first saved change, sudden_death with the second.
    EXPECT_EQ(fileContents(config),
              "# my own comment\nwind = 1\nscrw = 800\nsettings_menu = 1\nsudden_death = 60\n");
    EXPECT_EQ(readText(fileContents(config)).rules().suddenDeath, 60) << "the file reads back as shown";

    EXPECT_EQ(panel.take({GuiEventCode::ChoiceMore, &table, specialsRow}, error), SettingsPanel::Change::Saved)
        << error;
    EXPECT_TRUE(readText(fileContents(config)).rules().specials) << "specials = 1 written";
    // Rows count from 0, so this index is one past the last row.
    EXPECT_EQ(panel.take({GuiEventCode::ChoiceMore, &table, rows}, error), SettingsPanel::Change::None)
        << "no such row";
    EXPECT_EQ(panel.take({GuiEventCode::ListChoose, &table, 0}, error), SettingsPanel::Change::None);

    // Nothing here creates the folder "gone", so the file cannot be written. This panel shares the
    // table and settings of the first, and the table still holds the rows filled in above.
    SettingsPanel unwritable(table, settings, dir.file("gone/config.ini"), Language::English);
    EXPECT_EQ(unwritable.take({GuiEventCode::ChoiceMore, &table, 1}, error), SettingsPanel::Change::Unsaved);
    EXPECT_EQ(settings.craters, 1) << "the setting holds for this run";
    EXPECT_FALSE(error.empty());
}

} // namespace
