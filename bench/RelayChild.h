#pragma once
// A zapra-relay process for the benchmarks: on a free loopback port (read from its first line),
// with caps raised for load, clients told apart by the X-Load-Address header, optionally on one
// core; stopped (SIGTERM) when this goes. Its CPU time and memory are read from /proc.
#include <string>
#include <sys/types.h>

class RelayChild {
public:
    RelayChild() = default;
    RelayChild(const RelayChild&) = delete;
    RelayChild& operator=(const RelayChild&) = delete;
    ~RelayChild();

    // Starts the relay at `path`, on core `cpu` when it is 0 or more; false when it does not listen.
    bool start(const std::string& path, int cpu = -1);
    int port() const { return listenPort; }
    pid_t pid() const { return child; }
    double cpuSeconds() const; // user and system time so far
    long rssKb() const;        // resident memory

private:
    pid_t child = -1;
    int listenPort = 0;
};
