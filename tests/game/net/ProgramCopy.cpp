/*
 * Starts and steers one game process on its own display and reads what it prints. startWith must
 * have succeeded before key, waitForOutput or output are called, because they go through the
 * process it creates. Waiting is done by polling, so a text that does not come costs the full time
 * limit.
 */
#include "ProgramCopy.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

void ProgramCopy::startWith(const std::string& config, const std::string& name) {
    folder.write("config.ini", config);
    if (access(folder.file("data").c_str(), F_OK) != 0) { // not started before in this folder
        ASSERT_EQ(symlink((std::string(ZAPRA_SOURCE_DIR) + "/data").c_str(), folder.file("data").c_str()), 0);
    }
    ASSERT_TRUE(display.ready());
    // A second start replaces the earlier process object, so output read from here on is the new
    // run's alone.
    run = std::make_unique<GameOnDisplay>(display, folder.path(), std::vector<std::string>{"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(run->started()) << name << " starts; stderr: " << run->process().standardError();
}

void ProgramCopy::key(const std::string& keys) {
    display.run("xdotool windowfocus --sync " + run->windowId() + " key --delay 150 " + keys);
}

bool ProgramCopy::waitForOutput(const std::string& text, int seconds) {
    for (int waited = 0; waited < seconds * 10; ++waited) {
        if (output().find(text) != std::string::npos) return true;
        pause(100);
    }
    return false;
}

void ProgramCopy::pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string lineStarting(const std::string& output, const std::string& start) {
    const size_t at = output.find(start);
    // Without a newline after `at`, find gives npos and the huge length makes substr take the rest
    // of the output.
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}
