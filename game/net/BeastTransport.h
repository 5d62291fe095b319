#pragma once
// The desktop build's WebSocket connection to a relay, on Boost.Beast over Asio: an io_context of
// its own that is only ever polled, so nothing here waits or runs on another thread of the game's
// (Asio looks names up on a private thread of its own). A read is started only once the previous
// message was handed on, so a message's bytes stay where they arrived; writes go one at a time
// from a fixed ring of reused buffers. ws:// only: TLS (wss://) is a proxy's or the browser's.
#include "game/net/RelayTransport.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <vector>

class BeastTransport : public RelayTransport {
public:
    static constexpr size_t maxMessage = 2 + 65535; // the relay's longest frame (a relayed payload)
    static constexpr int writeSlots = 256;          // messages waiting to be written

    BeastTransport();
    ~BeastTransport() override;

    void connect(const RelayUrl& url) override;
    void poll() override;
    Status status() const override { return now; }
    const std::string& error() const override { return why; }
    bool receive(const uint8_t*& bytes, size_t& size) override;
    bool send(const uint8_t* bytes, size_t size) override;
    void close() override;

private:
    using Error = boost::beast::error_code;
    void onResolve(Error error, const boost::asio::ip::tcp::resolver::results_type& results);
    void onConnect(Error error);
    void onHandshake(Error error);
    void startRead();
    void onRead(Error error);
    void startWrite();
    void onWrite(Error error);
    void closeWith(const std::string& reason);

    boost::asio::io_context io; // first: destroyed last, with the handlers it still holds
    boost::asio::ip::tcp::resolver resolver;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws;
    boost::beast::flat_buffer readBuffer;
    Status now = Status::Closed;
    std::string why;
    std::string hostHeader, path;
    bool reading = false, messageReady = false, handedOut = false;
    std::vector<std::vector<uint8_t>> outbox;
    int outboxHead = 0, outboxCount = 0;
    bool writing = false;
};
