#pragma once
// One datagram of the wire format, version 1 (docs/network.md): a fixed header and up to
// maxMessages messages, each an opaque byte string of 1..maxMessageSize bytes. Multi-byte fields
// are big-endian. Decoding takes raw bytes from outside and checks every field; the decoded
// messages point into those bytes.
#include "game/net/DatagramVerdict.h"

#include <cstddef>
#include <cstdint>

struct Datagram {
    static constexpr uint8_t version = 1;
    static constexpr size_t headerSize = 26;
    static constexpr size_t maxSize = 1400; // stays below a 1500-byte Ethernet frame with IP and UDP
    static constexpr int maxMessages = 64;
    static constexpr size_t maxMessageSize = 1024;
    static constexpr uint8_t flagLeaving = 1; // the sender closes its end; no more datagrams follow

    uint8_t flags = 0;
    uint32_t session = 0;     // the sender's run, random and never 0
    uint32_t peerSession = 0; // the receiver's run as the sender last heard it; 0 before that
    uint32_t number = 0;      // the sender's datagram count, from 1
    uint32_t ack = 0;         // the last message number the sender took from the receiver, in order
    uint32_t first = 0;       // the number of the first message carried (messages count from 1)
    int count = 0;            // messages carried, 0..maxMessages
    const uint8_t* message[maxMessages] = {};
    uint16_t messageSize[maxMessages] = {};

    // The encoded size of the header and the messages carried so far.
    size_t encodedSize() const;
    // Adds a message when it and the datagram still fit; false otherwise (nothing changes).
    bool add(const uint8_t* bytes, size_t size);
};

// Encodes into out (capacity bytes); returns the size written, 0 when it does not fit.
size_t encodeDatagram(const Datagram& datagram, uint8_t* out, size_t capacity);

// Decodes `size` bytes into `out`; Accepted only when every field is in range and the messages
// fill the bytes exactly. On any other verdict `out` is unspecified.
DatagramVerdict decodeDatagram(const uint8_t* bytes, size_t size, Datagram& out);
