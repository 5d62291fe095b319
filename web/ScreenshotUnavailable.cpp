// The browser build has no zlib and no folder the player could open: F12 says so on the console
// and the game goes on. The frame is not read back (WebGL's readPixels refuses the RGB format,
// and there is nothing to write it to).
#include "game/Screenshot.h"

#include <cstdio>

Screenshot::Screenshot(const std::string& folder) : folder(folder) {}

bool Screenshot::saveIfRequested(const Letterbox&) {
    if (!pending) return false;
    pending = false;
    std::fprintf(stderr, "Screenshot not saved: screenshots are not saved in the browser\n");
    return false;
}
