#pragma once
// A non-blocking IPv4 UDP socket: the one platform piece of network play, kept behind this small
// interface.
#include "game/net/NetAddress.h"

#include <cstddef>
#include <cstdint>
#include <string>

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket(); // closes
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Listens on `port` of every local IPv4 address (0: a free port the system picks). False,
    // with a one-line reason in error, when the port is out of range or taken.
    bool open(int port, std::string& error);
    void close();
    bool isOpen() const { return fd >= 0; }
    int localPort() const;

    // Sends one datagram; false when the system refuses it (the caller's protocol repeats anyway).
    bool sendTo(const NetAddress& to, const uint8_t* bytes, size_t size);
    // Takes the next waiting datagram into out (cut at capacity) and its sender into from.
    // Returns its full length, which exceeds capacity for a longer datagram, or -1 when none waits.
    long receive(uint8_t* out, size_t capacity, NetAddress& from);

private:
    int fd = -1;
};
