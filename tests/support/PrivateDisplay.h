#pragma once
// A virtual X display of one test's own, so that no other test's window takes its keys or
// matches its window searches. The server ends, and its files go, with the object.
#include "support/ChildProcess.h"

#include <memory>
#include <string>

class PrivateDisplay {
public:
    // screen: Xvfb's screen geometry, width x height x depth.
    explicit PrivateDisplay(const std::string& screen = "1024x768x24");
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool ready() const { return !number.empty(); }
    std::string name() const { return ":" + number; }
    // Runs an X client command (xdotool, import, ...) on this display; returns its standard output.
    std::string run(const std::string& command) const;
    // Polls xdotool for a window whose name matches pattern; its id, or "" after timeoutMs.
    std::string waitForWindow(const std::string& namePattern, int timeoutMs) const;

private:
    std::unique_ptr<ChildProcess> server;
    std::string number;
};

std::string builtGame(); // the zapra program of this build

// The real game (or another build of it) started on a display, from folder cwd, with env added and
// the arguments args. A busy X server now and then refuses a connection at start-up (the game then
// ends at once with code 255); the game is started again then, up to three times in all.
class GameOnDisplay {
public:
    GameOnDisplay(const PrivateDisplay& display, const std::string& cwd, std::vector<std::string> env = {},
                  const std::string& program = builtGame(), const std::vector<std::string>& args = {});
    bool started() const { return !window.empty(); }
    const std::string& windowId() const { return window; }
    ChildProcess& process() { return *game; }

private:
    std::unique_ptr<ChildProcess> game;
    std::string window;
};
