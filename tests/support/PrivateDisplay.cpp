#include "support/PrivateDisplay.h"

#include <chrono>
#include <thread>

namespace {

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

const std::string builtProgram = std::string(ZAPRA_BINARY_DIR) + "/zapra";

} // namespace

PrivateDisplay::PrivateDisplay(const std::string& screen)
    : server(std::make_unique<ChildProcess>(
          "/usr/bin/Xvfb", std::vector<std::string>{"-displayfd", "1", "-noreset", "-screen", "0", screen}, "/tmp")) {
    for (int waited = 0; waited < 10000 && number.empty(); waited += 50) {
        const std::string out = server->standardOutput();
        if (out.find('\n') != std::string::npos) number = out.substr(0, out.find('\n'));
        pause(50);
    }
}

// The server is asked to end, so it removes its own lock and socket files. Removing them here
// after a kill could remove those of another test's server that has taken the free number since.
PrivateDisplay::~PrivateDisplay() {
    if (number.empty()) return; // it never answered: the child process kills it
    server->terminate();
    server->waitForExit(5000);
}

std::string PrivateDisplay::run(const std::string& command) const {
    return commandOutput("DISPLAY=" + name() + " " + command);
}

std::string PrivateDisplay::waitForWindow(const std::string& namePattern, int timeoutMs) const {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        const std::string id = run("xdotool search --name '" + namePattern + "' 2>/dev/null | head -n 1");
        if (!id.empty()) return id.substr(0, id.find('\n'));
        pause(100);
    }
    return "";
}

std::string builtGame() {
    return builtProgram;
}

GameOnDisplay::GameOnDisplay(const PrivateDisplay& display, const std::string& cwd,
                             std::vector<std::string> env, const std::string& program,
                             const std::vector<std::string>& args) {
    env.push_back("DISPLAY=" + display.name());
    env.push_back("SDL_VIDEODRIVER=x11");
    for (int attempt = 0; attempt < 3 && window.empty(); ++attempt) {
        game = std::make_unique<ChildProcess>(program, args, cwd, env);
        for (int waited = 0; waited < 15000 && window.empty(); waited += 100) {
            window = display.run("xdotool search --name '^FPS: [0-9]+$' 2>/dev/null | head -n 1");
            if (game->waitForExit(100) != -1000) break; // ended at start-up: try again
        }
        window = window.substr(0, window.find('\n'));
    }
}
