#pragma once
// The process-wide record of config.ini. The program reads it during static initialisation,
// before main; an unreadable or malformed file leaves every field zero, false or empty.

struct Settings {
    int scrw = 0;
    int scrh = 0;
    int recv_port = 0;   // read and kept; the game has no network code
    int send_port = 0;   // read and kept
    char host[256] = {}; // read and kept
    bool fullscreen = false;

    static Settings& instance(); // reads "config.ini" on the first call
    // Reads a config file into this record; all or nothing (a bad file changes no field).
    void read(const char* path);
};
