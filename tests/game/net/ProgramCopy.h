#pragma once
// One copy of the real game for the program tests of network play: a folder of its own (its
// config.ini and the shipped data) and a display of its own, with what it prints and its keys.
#include "support/ChildProcess.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

#include <memory>
#include <string>

struct ProgramCopy {
    TempDir folder;
    PrivateDisplay display;
    std::unique_ptr<GameOnDisplay> run;

    // Writes config.ini and starts the game there (fails the test when its window does not come);
    // again once it has ended, for a copy that comes back.
    void startWith(const std::string& config, const std::string& name);
    ChildProcess& game() { return run->process(); }
    std::string output() { return run->process().standardOutput(); }
    // Real key presses into the copy's window, 150 ms apart (xdotool's names).
    void key(const std::string& keys);
    // Waits until `text` appears in what the copy printed, for at most `seconds`.
    bool waitForOutput(const std::string& text, int seconds);
    static void pause(int ms);
};

// The line of `output` that starts with `start`, or "" without one.
std::string lineStarting(const std::string& output, const std::string& start);
