#pragma once
// A real zapra-relay process on a free loopback port, started with extra options and stopped at
// the end. Clients are told apart by the X-Test-Address header (--proxy-header), so one test can
// play many addresses.
#include "support/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

class RelayProcess {
public:
    explicit RelayProcess(const std::vector<std::string>& options = {});

    // The port it listens on; 0 when it did not start.
    int port() const { return listenPort; }
    // Waits until its standard output holds text; false after the timeout.
    bool waitForOutput(const std::string& text, double timeoutSeconds = 60) const;
    std::string output() const { return process->standardOutput(); }
    // Stops it (SIGTERM) and returns its exit code.
    int stop();

private:
    std::unique_ptr<ChildProcess> process;
    int listenPort = 0;
};
