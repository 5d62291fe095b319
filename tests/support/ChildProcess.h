#pragma once
// Runs a program as a child process, with its output captured into files, so tests can drive
// the real game and then read what it printed and how it ended.
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class ChildProcess {
public:
    // Starts program with args in folder cwd; env entries ("NAME=value") are added to ours.
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                 const std::vector<std::string>& env = {});
    ~ChildProcess(); // kills the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Asks the child to end (SIGTERM), so it can clean up after itself.
    void terminate();
    void sendSignal(int number);
    pid_t id() const { return pid; } // -1 once it has been waited for
    // The exit code (-1 as 255), or -1000 when it did not end within the time.
    int waitForExit(int timeoutMs);
    std::string standardOutput() const;
    std::string standardError() const;

private:
    pid_t pid = -1;
    std::string outPath, errPath;
};

// Runs a shell command and returns its standard output (for xdotool and friends).
std::string commandOutput(const std::string& command);
