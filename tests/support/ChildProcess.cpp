/*
 * Starts a program with fork and execv, points its two output streams at temporary files and reads
 * those back on request. `pid` is positive until waitForExit collects the child and then becomes
 * -1, so neither a later signal nor the destructor can hit a process that has been given the same
 * id. The files last as long as the object, so output can be read both during the run and after
 * it.
 */
#include "support/ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string tempFile(const char* tag) {
    char pattern[64];
    std::snprintf(pattern, sizeof pattern, "/tmp/zapra-child-%s-XXXXXX", tag);
    // mkstemp fills in the X's in place and creates the file, which reserves the name; the child
    // later opens it by that name.
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    return pattern;
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& cwd, const std::vector<std::string>& env)
    : outPath(tempFile("out")), errPath(tempFile("err")) {
    const pid_t parent = getpid();
    pid = fork();
    if (pid != 0) return;
    // A test process that ends without its destructors (exit() on a fatal error, a crash) takes
    // its servers and games with it instead of leaving them running.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have ended between fork and prctl, and then no death signal would come; a
    // changed parent id reveals it.
    if (getppid() != parent) _exit(126);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    // putenv keeps the pointer instead of copying, which works because the strings outlive the
    // execv call. Only the child's environment changes.
    for (const std::string& entry : env)
        putenv(const_cast<char*>(entry.c_str()));
    const int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
    const int err = open(errPath.c_str(), O_WRONLY | O_TRUNC);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers inherited
    // from the test process.
    _exit(127);
}

void ChildProcess::terminate() {
    sendSignal(SIGTERM);
}

void ChildProcess::sendSignal(int number) {
    if (pid > 0) kill(pid, number);
}

ChildProcess::~ChildProcess() {
    if (pid > 0) {
        // SIGKILL can't be caught, so the blocking wait that follows ends, and it leaves no zombie
        // behind.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
}

int ChildProcess::waitForExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            // A child ended by a signal reports 128 plus its number, so SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1000;
}

std::string ChildProcess::standardOutput() const {
    return readFile(outPath);
}
std::string ChildProcess::standardError() const {
    return readFile(errPath);
}

std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}
