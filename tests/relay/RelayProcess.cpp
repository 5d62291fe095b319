/*
 * Runs the relay as a child process on a port the system picks (port 0) and learns the number by
 * polling its output.
 */
#include "relay/RelayProcess.h"

#include <chrono>
#include <thread>

RelayProcess::RelayProcess(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--proxy-header", "X-Test-Address"};
    args.insert(args.end(), options.begin(), options.end());
    process = std::make_unique<ChildProcess>(ZAPRA_BINARY_DIR "/zapra-relay", args, ZAPRA_SOURCE_DIR);
    const std::string marker = "listening on ws://127.0.0.1:";
    // Without the marker in time, listenPort stays 0, which tests read as "did not start".
    if (!waitForOutput(marker)) return;
    const std::string out = output();
    listenPort = std::atoi(out.c_str() + out.find(marker) + marker.size());
}

bool RelayProcess::waitForOutput(const std::string& text, double timeoutSeconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // The text is looked for before the deadline, so output already there succeeds whatever the
    // timeout.
    while (output().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int RelayProcess::stop() {
    process->terminate();
    return process->waitForExit(60000);
}
