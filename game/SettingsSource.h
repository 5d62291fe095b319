#pragma once
// Where Settings::read takes its values from: a property file, or nothing at all while it only
// notes whether read() asks for one key. So read() itself is the one list of config.ini's keys,
// the list the page's address is checked against (Settings::isKey).
#include "engine/resources/PropertyFile.h"

class SettingsSource {
public:
    explicit SettingsSource(const PropertyFile& file) : file(&file) {}
    // A source without values (every key reads as missing) that notes whether `key` is asked for.
    static SettingsSource probing(const char* key);

    // As PropertyFile's: the value into out (PropertyFile::valueSize bytes), "" when missing.
    void getString(const char* key, char* out);
    int getInt(const char* key); // as atoi; 0 when missing
    void getWords(const char* key, char* out); // as PropertyFile's: the value and the rest of its line
    bool probedKeyAsked() const { return probedAsked; }

private:
    SettingsSource() = default;

    const PropertyFile* file = nullptr;
    const char* probedKey = nullptr;
    bool probedAsked = false;
};
