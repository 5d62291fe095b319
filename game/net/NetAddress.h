#pragma once
// An IPv4 address and UDP port, both in host byte order.
#include <cstdint>
#include <string>

struct NetAddress {
    static constexpr int maxPort = 65535; // UDP ports are 1..maxPort (0 asks the system for any)

    uint32_t ip = 0;
    uint16_t port = 0;

    bool operator==(const NetAddress& other) const { return ip == other.ip && port == other.port; }
    bool operator!=(const NetAddress& other) const { return !(*this == other); }
    std::string text() const; // "127.0.0.1:5002"

    // Looks host up (a name or a dotted address; IPv4) and pairs it with port 1..maxPort. False,
    // with a one-line reason in error, when the port is out of range or the host is unknown.
    static bool resolve(const char* host, int port, NetAddress& out, std::string& error);
};
