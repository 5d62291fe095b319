#pragma once
// One WebSocket connection to a relay, as the relay link (RelayLink) needs it: binary messages
// whole, in order, without ever waiting. The desktop build's is BeastTransport, the browser
// build's WebSocketTransport. Single-threaded: every call returns at once, doing what the
// network allows now.
#include "game/net/RelayUrl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class RelayTransport {
public:
    enum class Status { Connecting, Open, Closed };

    // This build's transport, not yet connected.
    static std::unique_ptr<RelayTransport> create();

    virtual ~RelayTransport() = default;

    // Starts connecting to the relay; the status says how it goes.
    virtual void connect(const RelayUrl& url) = 0;
    // Moves what is ready (connecting, writing, reading), without waiting.
    virtual void poll() = 0;
    virtual Status status() const = 0;
    // Why the connection closed or never opened, one line; "" while it is not closed.
    virtual const std::string& error() const = 0;

    // The next whole message that arrived, false when none waits now. The bytes stay valid
    // until the next call.
    virtual bool receive(const uint8_t*& bytes, size_t& size) = 0;
    // Queues a binary message; false when it is closed or too much already waits to be written
    // (a transport may also refuse while connecting: the relay link sends once it is open).
    virtual bool send(const uint8_t* bytes, size_t size) = 0;
    // Closes, politely where it can, without waiting.
    virtual void close() = 0;
};
