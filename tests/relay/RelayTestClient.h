#pragma once
// A game's end of a relay connection for tests: a real WebSocket client (Boost.Beast) on its own
// event loop, which runs only while the test waits for a frame, so a client the test does not
// wait on answers no pings, as a stalled game would not. Can also stay a bare TCP connection.
#include "game/net/RelayFrame.h"

#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class RelayTestClient {
public:
    using Bytes = std::vector<uint8_t>;

    // Connects to the relay on loopback; with an address, the relay is told (through the test
    // proxy header) that the client comes from there. upgrade false stays at bare TCP.
    explicit RelayTestClient(int port, const std::string& address = "", bool upgrade = true);
    ~RelayTestClient();

    bool connected() const { return upgraded; }
    void send(const RelayFrame& frame);
    void sendBytes(const Bytes& bytes);
    // The next frame from the relay, decoded into `frame` (its payload copied into `payload`);
    // false when the connection closed or nothing came within the timeout.
    bool next(RelayFrame& frame, Bytes& payload, double timeoutSeconds = 60);
    // Frames until the relay closes the connection; the reason of its Refused frame, 0 for none,
    // -1 when it did not close within the timeout.
    int closeReason(double timeoutSeconds = 60);
    // Closes from this side, as a game that quits.
    void close();

    // Payload helpers: the text's bytes.
    static Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

private:
    void readNext();
    bool waitForFrame(double timeoutSeconds);
    // Runs the event loop until condition holds or the time is up.
    void runUntil(const std::function<bool()>& condition, double timeoutSeconds);

    boost::asio::io_context io;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws{io};
    boost::beast::flat_buffer buffer;
    std::deque<Bytes> frames;
    bool upgraded = false, closed = false;
};

// Sends a payload of text from a seat.
void sendText(RelayTestClient& client, const std::string& text);
