// The browser build has no zlib and no folder the player could open: F12 says so and the game
// goes on, as it does when the screenshots folder cannot be written.
#include "game/PngWriter.h"

bool PngWriter::write(const std::string&, int, int, const unsigned char*, std::string& error) {
    error = "screenshots are not saved in the browser";
    return false;
}
