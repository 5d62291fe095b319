/*
 * Forks and execs the relay with its standard output on a pipe, and learns the port from the first
 * line it prints. The pid kept from the fork then serves the /proc readings and the final signal
 * and wait, so start comes before either reading.
 */
#include "bench/RelayChild.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

bool RelayChild::start(const std::string& path, int cpu) {
    int out[2];
    if (pipe(out) != 0) return false;
    child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        if (cpu >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
        }
        execl(path.c_str(), path.c_str(), "--listen", "127.0.0.1:0", "--max-rooms", "100000",
              "--max-connections", "100000", "--proxy-header", "X-Load-Address", static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // Otherwise a child that dies silently would never give end of file, and fgets would block.
    close(out[1]);
    char line[256] = {};
    FILE* stream = fdopen(out[0], "r");
    if (!stream || !std::fgets(line, sizeof line, stream)) return false;
    // A line ending in ":4567" gives 4567; no colon gives 0, a failure.
    const char* colon = std::strrchr(line, ':');
    listenPort = colon ? std::atoi(colon + 1) : 0;
    return listenPort > 0;
}

RelayChild::~RelayChild() {
    // To kill, -1 means every process it may signal.
    if (child <= 0) return;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

double RelayChild::cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name, field 2, may itself hold spaces or parentheses, so splitting starts after
    // the last one, at field 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) // fields 14 and 15: utime, stime
        if (i == 14 || i == 15) ticks += std::stod(field);
    // 250 ticks at 100 a second make 2.5.
    return ticks / double(sysconf(_SC_CLK_TCK));
}

long RelayChild::rssKb() const {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string key;
    long value = 0;
    while (status >> key)
        if (key == "VmRSS:" && status >> value) return value;
    return 0;
}
