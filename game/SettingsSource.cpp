/*
 * Answers each key from the property file, or with an empty value when there is none. The other
 * getters go through getString, so every lookup is compared with the probed key.
 */
#include "game/SettingsSource.h"

#include <cstdlib>
#include <cstring>

SettingsSource SettingsSource::probing(const char* key) {
    SettingsSource source;
    source.probedKey = key;
    return source;
}

void SettingsSource::getString(const char* key, char* out) {
    if (probedKey && std::strcmp(key, probedKey) == 0) probedAsked = true;
    if (file) {
        file->getString(key, out);
        return;
    }
    // Clears all valueSize bytes, so out must hold that many; getInt then yields 0.
    std::memset(out, 0, PropertyFile::valueSize);
}

int SettingsSource::getInt(const char* key) {
    char text[PropertyFile::valueSize];
    getString(key, text);
    return std::atoi(text);
}

void SettingsSource::getWords(const char* key, char* out) {
    getString(key, out); // notes the probe; "" without a file
    if (file) file->getWords(key, out);
}
