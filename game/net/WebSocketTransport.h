#pragma once
// The browser build's WebSocket connection to a relay, on Emscripten's WebSocket API: the
// browser's own WebSocket (so wss:// works too, with the browser's TLS). Its events arrive
// between the game's frames, never during one: a message is copied into `arriving` then, and
// receive() hands out messages from `current`, the two swapped when `current` is used up, so a
// message handed out stays where it is whatever arrives meanwhile. Both buffers keep their room,
// so steady play allocates nothing.
#include "game/net/RelayTransport.h"

#include <emscripten/websocket.h>
#include <vector>

class WebSocketTransport : public RelayTransport {
public:
    static constexpr size_t maxWaiting =
        4 << 20; // bytes arrived and not yet read (the relay writes at most 1 MB behind)
    static constexpr size_t maxBuffered = 1 << 20; // bytes the browser may hold unsent before send() refuses

    WebSocketTransport() = default;
    ~WebSocketTransport() override;

    void connect(const RelayUrl& url) override;
    void poll() override {} // the browser moves the bytes by itself
    Status status() const override { return now; }
    const std::string& error() const override { return why; }
    bool receive(const uint8_t*& bytes, size_t& size) override;
    // False also while connecting: the relay link first sends once the connection is open.
    bool send(const uint8_t* bytes, size_t size) override;
    void close() override;

private:
    // The browser's events, as Emscripten calls them (userData is the transport).
    static EM_BOOL onOpen(int type, const EmscriptenWebSocketOpenEvent* event, void* userData);
    static EM_BOOL onMessage(int type, const EmscriptenWebSocketMessageEvent* event, void* userData);
    static EM_BOOL onError(int type, const EmscriptenWebSocketErrorEvent* event, void* userData);
    static EM_BOOL onClose(int type, const EmscriptenWebSocketCloseEvent* event, void* userData);
    void take(const uint8_t* bytes, size_t size, bool isText);
    void closeWith(const std::string& reason);

    int socket = 0; // Emscripten's handle, 0 for none
    Status now = Status::Closed;
    std::string why;
    bool errorSeen = false;
    std::vector<uint8_t> arriving, current; // messages, each after its 4-byte length
    size_t readAt = 0;                      // the next message in `current`
    bool handedOut = false;                 // the message at readAt was handed out
};
