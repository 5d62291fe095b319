#include "game/Settings.h"

#include "engine/resources/PropertyFile.h"

namespace {

// The key's integer value, or `fallback` when the file does not name the key.
int intOr(const PropertyFile& file, const char* key, int fallback) {
    char text[PropertyFile::valueSize];
    file.getString(key, text);
    return text[0] ? file.getInt(key) : fallback;
}

} // namespace

Settings& Settings::instance() {
    static Settings settings = [] {
        Settings read;
        read.read("config.ini");
        return read;
    }();
    return settings;
}

void Settings::read(const char* path) {
    PropertyFile file(path);
    if (file.takeStatus() != PropertyOk) return;
    file.getString("host", host);
    scrw = file.getInt("scrw");
    scrh = file.getInt("scrh");
    fullscreen = file.getInt("fullscreen") != 0;
    recv_port = file.getInt("recv_port");
    send_port = file.getInt("send_port");
    start_health = intOr(file, "start_health", start_health);
    max_health = intOr(file, "max_health", max_health);
}
