#pragma once
// A game's connection as the relay's rooms see it: something frames can be queued on and that can
// be hung up. The hub keeps its bookkeeping (address, room, role, rates) in the fields below; the
// connection behind it only sends and closes.
#include "game/net/RelayFrame.h"
#include "relay/TokenBucket.h"

#include <cstddef>
#include <cstdint>
#include <string>

class Room;

class RelayPeer {
public:
    virtual ~RelayPeer() = default;

    // Queues one frame for the game. Never calls back into the hub.
    virtual void send(const uint8_t* frame, size_t size) = 0;
    // Sends Refused(reason) when the connection can still take it, then closes. The hub has
    // already forgotten this peer and calls nothing on it afterwards.
    virtual void hangUp(int reason) = 0;

    // Encodes and queues a frame (one that fits, as the hub's frames do).
    void sendFrame(const RelayFrame& frame);

    // The hub's bookkeeping.
    std::string address;
    Room* room = nullptr;
    int role = -1; // RelayFrame::Role once in a room
    double connectedAt = 0;
    TokenBucket messages, bytes;
    bool registered = false;
};
