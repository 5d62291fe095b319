#pragma once
// Notices when the peer's machine keeps talking to us from another port than the one send_port
// names: then the two config.ini files do not pair their ports up (each copy's send_port must be
// the other's recv_port), and the link would wait for good, dropping every datagram as "wrong
// sender". Only datagrams of our own wire format count, from the peer's address on one other
// port, several in a row; a stray datagram, or another program on that machine, says nothing.
#include "game/net/NetAddress.h"

#include <cstddef>
#include <cstdint>

class PortMismatch {
public:
    static constexpr int datagramsToTell = 5; // in a row from one port: half a second of keep-alives

    // Notes a datagram of `size` bytes that came from `from` rather than from `peer`.
    void note(const NetAddress& from, const NetAddress& peer, const uint8_t* bytes, size_t size);
    // The other port the peer's machine keeps sending from, once seen; 0 before. It stays.
    int port() const { return found; }

private:
    uint16_t candidate = 0; // the port of the last datagram that counted
    int inARow = 0;         // datagrams from candidate in a row
    int found = 0;
};
