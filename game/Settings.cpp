#include "game/Settings.h"

#include "engine/resources/PropertyFile.h"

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
}
