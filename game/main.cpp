// Program entry: builds the game, configures the shell from config.ini and runs it.
// Command-line arguments are ignored.
#include "game/GameApp.h"
#include "game/Settings.h"

namespace {

// config.ini is read during static initialisation, before main.
const Settings& startupSettings = Settings::instance();

const int defaultWidth = 800, defaultHeight = 600;

} // namespace

int main(int, char**) {
    GameApp app;
    const Settings& settings = startupSettings;
    // A missing or zero size (no config.ini, say) opens the usual 800 x 600 window.
    const bool sized = settings.scrw != 0 && settings.scrh != 0;
    app.setSize(sized ? settings.scrw : defaultWidth, sized ? settings.scrh : defaultHeight);
    app.setFullscreen(settings.fullscreen);
    app.setShowFps(true);
    app.setProjectionMode(Orthographic);
    app.setOrtho(0.0f, 20.0f, 0.0f, 20.0f);
    app.run();
    return 0;
}
