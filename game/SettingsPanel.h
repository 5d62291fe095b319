#pragma once
// The game settings panel of the main menu: the settings of play, one row each, with the values
// the left and right arrows step through; a change is made in the settings at once and written to
// config.ini (only those keys' lines: every other line stays as it is). A round already going
// keeps its rules; the next round started from the menu plays the new ones. A new setting of play
// is one more row of the table in SettingsPanel.cpp.
#include "game/Language.h"
#include "game/Texts.h"

#include <string>
#include <vector>

class ChoiceTable;
struct GuiEvent;
struct Settings;

// How a row's values read: 0 is always "off".
enum class SettingWords {
    OffOn,    // 1 on
    Strength, // 1 light, 2 strong
    Seconds,  // N seconds
};

// One row: the config.ini key, the field of Settings it sets, its name and the values the arrows
// step through, in increasing order, starting with the default.
struct SettingRow {
    const char* key;
    int Settings::*field;
    TextId name;
    SettingWords words;
    std::vector<int> steps;
};

class SettingsPanel {
public:
    static const std::vector<SettingRow>& rows();
    // Whether the main menu offers the panel: settings_menu = 1, or a row's setting not at its
    // default. So with the default config.ini the menu is as it always was.
    static bool offered(const Settings& settings);
    // The value one step from `value` (-1 down, +1 up): the nearest step below or above it (a
    // value between steps, from a hand-edited config.ini, goes to its neighbour), or `value`
    // itself at either end.
    static int stepped(const SettingRow& row, int value, int direction);
    // The value as the panel shows it, in `language`.
    static std::string valueText(const SettingRow& row, int value, Language language);

    // Shows `settings` on `table`, in `language`, and writes the changes to `configPath`.
    SettingsPanel(ChoiceTable& table, Settings& settings, std::string configPath, Language language);

    // The table's rows and notes, once.
    void fill();
    enum class Change {
        None,    // not an arrow of the table's, or the value is at its end already
        Saved,   // the setting changed and config.ini holds it
        Unsaved, // the setting changed for this run only: config.ini could not be written
    };
    // Left or right on the table: the row's setting steps, the table shows it, and config.ini's
    // line of its key is rewritten, with settings_menu = 1 so that the menu keeps offering the
    // panel once it has been used. `error` says why a change was Unsaved.
    Change take(const GuiEvent& event, std::string& error);

private:
    ChoiceTable& table;
    Settings& settings;
    std::string configPath;
    Language language;
};
