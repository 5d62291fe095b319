#include "game/Settings.h"

#include "engine/resources/PropertyFile.h"
#include "game/Folders.h"

#include <algorithm>
#include <cstdio>

namespace {

// The key's integer value, or `fallback` when the file does not name the key.
int intOr(const PropertyFile& file, const char* key, int fallback) {
    char text[PropertyFile::valueSize];
    file.getString(key, text);
    return text[0] ? file.getInt(key) : fallback;
}

// The key's value when it lies within low..high; otherwise the fallback, with a warning that
// names the file (path) and the key.
int intWithin(const PropertyFile& file, const char* path, const char* key, int low, int high, int fallback) {
    const int value = intOr(file, key, fallback);
    if (value >= low && value <= high) return value;
    std::fprintf(stderr, "%s: %s = %d is not within %d..%d; using %d\n", path, key, value, low, high,
                 fallback);
    return fallback;
}

} // namespace

Settings& Settings::instance() {
    static Settings settings = [] {
        Settings read;
        read.read(Folders::program().configFile().c_str());
        return read;
    }();
    return settings;
}

// Keys beyond the window and network ones are read with intWithin (or a like helper): a missing
// key keeps the field's default, a bad value warns on one line and takes the default. Defaults
// live only in the field initialisers of Settings.h.
void Settings::read(const char* path) {
    PropertyFile file(path);
    if (file.takeStatus() != PropertyOk) return;
    const Settings defaults;
    file.getString("host", host);
    scrw = file.getInt("scrw");
    scrh = file.getInt("scrh");
    fullscreen = file.getInt("fullscreen") != 0;
    recv_port = file.getInt("recv_port");
    send_port = file.getInt("send_port");
    max_health = intWithin(file, path, "max_health", 1, maxHealthLimit, defaults.max_health);
    // A start above the ceiling would make every hit refused; below 0 the round would end at once.
    start_health =
        intWithin(file, path, "start_health", 0, max_health, std::min(defaults.start_health, max_health));
    cpu_players = intWithin(file, path, "cpu_players", 0, 2, defaults.cpu_players);
    cpu_skill = intWithin(file, path, "cpu_skill", 1, 3, defaults.cpu_skill);
}
