// Program entry: reads the options, finds the data and config.ini, builds the game, configures
// the shell from the settings and runs it; or checks a replay without a window.
#include "engine/app/QuitSignals.h"
#include "engine/resources/FileLookup.h"
#include "engine/resources/TextureManager.h"
#include "game/CommandLine.h"
#include "game/Folders.h"
#include "game/app/GameApp.h"
#include "game/Settings.h"
#include "game/replay/ReplayCheck.h"

#include <cstdio>

namespace {

const int defaultWidth = 800, defaultHeight = 600;

// --help and --version print and end the program (0); a mistake prints the usage (2).
int answerOptions(const CommandLine& options) {
    if (!options.isValid()) {
        std::fprintf(stderr, "zapra: %s\n%s", options.error().c_str(), CommandLine::usage().c_str());
        return 2;
    }
    std::fputs(options.wantsHelp() ? CommandLine::usage().c_str() : CommandLine::versionText().c_str(),
               stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QuitSignals::install(); // before SDL starts, so no moment of start-up misses them
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line shows at once, in a pipe or a file too
    const CommandLine options(argc, argv);
    if (!options.isValid() || options.wantsHelp() || options.wantsVersion()) return answerOptions(options);
    const char* replayPath = options.replayPath().c_str();
    if (options.wantsCheck()) return checkReplayFile(replayPath);
    Replay replay;
    if (*replayPath && !loadReplayFile(replayPath, replay)) return 2;
    const std::string dataRoot = Folders::program().dataRoot();
    if (dataRoot.empty()) {
        std::fputs(Folders::program().noDataMessage().c_str(), stderr);
        return 1;
    }
    FileLookup::setRoot(dataRoot);
    const Settings& settings = Settings::instance(); // before the game, which reads it too
    TextureManager::instance().setLogging(options.wantsVerbose());
    GameApp app;
    if (*replayPath) app.watchReplay(replay);
    // A missing or zero size (no config.ini, say) opens the usual 800 x 600 window.
    const bool sized = settings.scrw != 0 && settings.scrh != 0;
    app.setSize(sized ? settings.scrw : defaultWidth, sized ? settings.scrh : defaultHeight);
    app.setFullscreen(settings.fullscreen);
    app.setShowFps(true);
    app.setProjectionMode(Orthographic);
    app.setOrtho(0.0f, 20.0f, 0.0f, 20.0f);
    app.setErrorFile(Folders::program().outputPath("BaseApp_ERROR.txt"));
    app.run();
    return 0;
}
