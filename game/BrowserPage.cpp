/*
 * Passes a hosted room's link or a finished replay to the page's script through inline JavaScript;
 * elsewhere both calls compile to nothing.
 */
#include "game/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

void BrowserPage::offerRoomLink(const char* relay, const char* code) {
    EM_ASM(
        {
            if (typeof zapraPage == 'object') zapraPage.roomHosted(UTF8ToString($0), UTF8ToString($1));
        },
        relay, code);
}

void BrowserPage::offerReplay(const std::string& path) {
    // The file is read whole during this call, so it must already be fully written; "/a/b" is
    // offered as "b".
    EM_ASM(
        {
            if (typeof zapraPage != 'object') return;
            var path = UTF8ToString($0);
            zapraPage.replaySaved(path.split('/').pop(), FS.readFile(path));
        },
        path.c_str());
}
#else
void BrowserPage::offerRoomLink(const char*, const char*) {}

void BrowserPage::offerReplay(const std::string&) {}
#endif
