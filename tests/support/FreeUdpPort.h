#pragma once
// A UDP port of this machine that nobody listens on: for a duel's ends in one test.
#include "game/net/UdpSocket.h"

#include <string>

// One the system hands out, given back at once; 0 when none is had.
inline int freeUdpPort() {
    UdpSocket probe;
    std::string error;
    return probe.open(0, error) ? probe.localPort() : 0;
}
