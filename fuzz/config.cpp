// config.ini as the program reads it, ranges and fall-backs included, the players' own keys
// as the game takes them from it (SDL knows its key names once its video runs: the hidden window),
// and the settings panel's rewrite of its lines.
#include "game/ConfigRewrite.h"
#include "game/KeyBindings.h"
#include "game/Settings.h"
#include "support/HiddenWindow.h"
#include "support/InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HiddenWindow::ensureOpen();
    Settings settings;
    const std::string path = InputFile::write(data, size, "config.ini");
    settings.read(path.c_str());
    const SDLKey reserved[] = {SDLK_ESCAPE, SDLK_RETURN, SDLK_m};
    KeyBindings keys;
    keys.read(settings.keys_blue, settings.keys_red, path.c_str(), reserved, 3);
    ConfigRewrite::withValues(std::string(reinterpret_cast<const char*>(data), size),
                              {{"wind", "2"}, {"sudden_death", "60"}, {"settings_menu", "1"}});
    return 0;
}
