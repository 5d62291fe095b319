#pragma once
// One game's connection to the relay: the HTTP upgrade and the WebSocket (Boost.Beast), frames
// read one at a time and handed to the hub, frames the hub queues written in order. A connection
// whose queue outgrows the backlog cap is dropped as a slow reader. Lives while an operation on it
// is pending (shared_ptr); single-threaded.
#include "relay/RelayHub.h"
#include "relay/RelayPeer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <memory>
#include <string>
#include <vector>

class Connection : public RelayPeer, public std::enable_shared_from_this<Connection> {
public:
    Connection(boost::asio::ip::tcp::socket socket, RelayHub& hub, const RelayOptions& options);

    // Admits the connection and reads its upgrade request.
    void start(double now);

    void send(const uint8_t* frame, size_t size) override;
    void hangUp(int reason) override;

private:
    void onRequest(boost::beast::error_code error);
    void onAccept(boost::beast::error_code error);
    void readFrame();
    void onRead(boost::beast::error_code error);
    void writeNext();
    void onWrite(boost::beast::error_code error);
    void failed(boost::beast::error_code error);
    size_t queued() const { return outbox.size() - outboxHead; }

    // On the bare socket: the hub's sweep ends a slow upgrade, the WebSocket's own timer an idle
    // connection, so the socket needs no timer of its own (which every read and write would pay).
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws;
    boost::beast::flat_buffer buffer;
    boost::beast::http::request_parser<boost::beast::http::empty_body> request;
    RelayHub& hub;
    const RelayOptions& options;
    std::string tcpAddress; // the other end of the socket: the client, or a proxy
    std::vector<uint8_t> outbox; // frames to write, each after its 2-byte big-endian length
    size_t outboxHead = 0;       // where the next frame to write starts
    std::vector<uint8_t> writing; // the frame being written
    bool writingNow = false, upgraded = false, closing = false, closeSent = false, slow = false;
};
