/*
 * Finds the one other port that the peer's machine repeatedly sends well-formed datagrams from.
 */
#include "game/net/PortMismatch.h"

#include "game/net/Datagram.h"

void PortMismatch::note(const NetAddress& from, const NetAddress& peer, const uint8_t* bytes, size_t size) {
    if (found || from.ip != peer.ip || from.port == peer.port) return;
    Datagram datagram;
    if (decodeDatagram(bytes, size, datagram) != DatagramVerdict::Accepted) return;
    // Another port restarts the run: 7, 7, 9 gives 1, 2, 1.
    inARow = from.port == candidate ? inARow + 1 : 1;
    candidate = from.port;
    if (inARow >= datagramsToTell) found = candidate;
}
