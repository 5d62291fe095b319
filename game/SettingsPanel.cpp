/*
 * Steps the settings of play through fixed lists of values and puts each change in three places:
 * the Settings record, the table on screen and the config file. One static table of rows drives
 * it: offered() compares its fields with their defaults, fill() shows its entries in order, and
 * take() finds the entry again by the event's row index. So fill() comes before take(), and the
 * screen rows must keep the table's order.
 */
#include "game/SettingsPanel.h"

#include "game/ConfigRewrite.h"
#include "game/Settings.h"
#include "game/gui/ChoiceTable.h"
#include "game/gui/GuiEvent.h"

#include <cstdio>

const std::vector<SettingRow>& SettingsPanel::rows() {
    static const std::vector<SettingRow> table = {
        {"wind", &Settings::wind, TextId::SettingWind, SettingWords::Strength, {0, 1, 2}},
        {"craters", &Settings::craters, TextId::SettingCraters, SettingWords::OffOn, {0, 1}},
        {"sudden_death",
         &Settings::sudden_death,
         TextId::SettingSuddenDeath,
         SettingWords::Seconds,
         {0, 60, 90, 120, 180, 300}},
        {"specials", &Settings::specials, TextId::SettingSpecials, SettingWords::OffOn, {0, 1}},
    };
    return table;
}

bool SettingsPanel::offered(const Settings& settings) {
    // A fresh record holds the member initialisers, not what config.ini said, so the defaults are
    // not repeated here.
    const Settings defaults;
    if (settings.settings_menu) return true;
    for (const SettingRow& row : rows())
        if (settings.*row.field != defaults.*row.field) return true;
    return false;
}

// With sudden_death at 100, up gives 120 and down gives 90; at 3600, down gives 300 and up leaves
// 3600.
int SettingsPanel::stepped(const SettingRow& row, int value, int direction) {
    if (direction > 0) {
        for (int step : row.steps)
            if (step > value) return step;
    } else {
        for (auto step = row.steps.rbegin(); step != row.steps.rend(); ++step)
            if (*step < value) return *step;
    }
    return value;
}

std::string SettingsPanel::valueText(const SettingRow& row, int value, Language language) {
    if (value == 0) return Texts::of(TextId::SettingOff, language);
    switch (row.words) {
    case SettingWords::OffOn:
        return Texts::of(TextId::SettingOn, language);
    case SettingWords::Strength:
        return Texts::of(value == 1 ? TextId::SettingLight : TextId::SettingStrong, language);
    case SettingWords::Seconds:
        break;
    }
    char text[32];
    std::snprintf(text, sizeof text, Texts::of(TextId::SettingSeconds, language), value);
    return text;
}

SettingsPanel::SettingsPanel(ChoiceTable& table, Settings& settings, std::string configPath,
                             Language language)
    : table(table), settings(settings), configPath(std::move(configPath)), language(language) {}

void SettingsPanel::fill() {
    for (const SettingRow& row : rows())
        table.addRow(Texts::of(row.name, language), valueText(row, settings.*row.field, language).c_str());
    table.addNote(Texts::of(TextId::SettingsKeys, language));
    table.addNote(Texts::of(TextId::SettingsNextRound, language));
}

SettingsPanel::Change SettingsPanel::take(const GuiEvent& event, std::string& error) {
    const bool less = event.code == GuiEventCode::ChoiceLess, more = event.code == GuiEventCode::ChoiceMore;
    if (event.sender != &table || (!less && !more)) return Change::None;
    if (event.index < 0 || event.index >= int(rows().size())) return Change::None;
    const SettingRow& row = rows()[size_t(event.index)];
    int& value = settings.*row.field;
    const int next = stepped(row, value, more ? 1 : -1);
    // At either end of the steps the file is left untouched.
    if (next == value) return Change::None;
    value = next;
    table.setValue(event.index, valueText(row, value, language).c_str());
    // Set in memory too, so offered() stays true even when the rows are all back at their
    // defaults.
    settings.settings_menu = 1;
    // The record and the table have changed by now, so a failed write leaves the new value in
    // play.
    const bool saved =
        ConfigRewrite::rewrite(configPath, {{row.key, std::to_string(value)}, {"settings_menu", "1"}}, error);
    return saved ? Change::Saved : Change::Unsaved;
}
