#pragma once
// What the web page around the browser build offers beside its canvas: the link to a room this
// game hosts, to share, and the replay just written, to save (a download). The page's script
// (web/index.html, zapraPage) draws them; without it (the desktop build, the replay checker
// under node) these do nothing.
#include <string>

class BrowserPage {
public:
    // The room `code` hosted on the relay at `relay` (the address as config.ini or the page's
    // address gave it).
    static void offerRoomLink(const char* relay, const char* code);
    // The replay file at `path` in the build's own file system, saved under its file name.
    static void offerReplay(const std::string& path);
};
