/*
 * Carries binary messages over one WebSocket through a chain of callbacks: look-up, TCP connect,
 * upgrade, then independent read and write loops. The callbacks run only inside poll, so the owner
 * must keep calling it for anything to progress. Each loop has at most one operation in flight,
 * guarded by reading and writing. Failures in the chain end in closeWith, which sets the status
 * and the reason that error() returns.
 */
#include "game/net/BeastTransport.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/address.hpp>

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using boost::asio::ip::tcp;

std::unique_ptr<RelayTransport> RelayTransport::create() {
    return std::make_unique<BeastTransport>();
}

BeastTransport::BeastTransport() : resolver(io), ws(io), outbox(writeSlots) {}

BeastTransport::~BeastTransport() {
    // Handlers still pending hold this, but none can run any more: nothing polls io after this
    // point, and its destructor drops them uncalled.
    close();
}

void BeastTransport::connect(const RelayUrl& url) {
    if (url.secure) {
        // Set directly, because closeWith returns early when the status is already Closed, as it
        // is at first, and would lose the reason.
        why = "wss:// needs TLS, which this build does not speak: give the relay as ws://, or reach it through a "
              "local proxy";
        now = Status::Closed;
        return;
    }
    now = Status::Connecting;
    hostHeader = url.host + ":" + std::to_string(url.port);
    path = url.path;
    // A numeric address needs no look-up (and no look-up thread).
    Error numeric;
    const auto address = boost::asio::ip::make_address(url.host, numeric);
    if (!numeric) {
        beast::get_lowest_layer(ws).async_connect(tcp::endpoint(address, uint16_t(url.port)),
                                                  [this](Error error) { onConnect(error); });
        return;
    }
    resolver.async_resolve(url.host, std::to_string(url.port),
                           [this](Error error, const tcp::resolver::results_type& results) {
                               onResolve(error, results);
                           });
}

void BeastTransport::onResolve(Error error, const tcp::resolver::results_type& results) {
    if (error) return closeWith(error.message());
    beast::get_lowest_layer(ws).async_connect(results,
                                              [this](Error error, const tcp::endpoint&) { onConnect(error); });
}

void BeastTransport::onConnect(Error error) {
    if (error) return closeWith(error.message());
    // Must precede the handshake, whose time limit comes from these options.
    ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
    ws.binary(true);
    ws.read_message_max(maxMessage);
    ws.async_handshake(hostHeader, path, [this](Error error) { onHandshake(error); });
}

void BeastTransport::onHandshake(Error error) {
    if (error) return closeWith("the WebSocket upgrade failed: " + error.message());
    now = Status::Open;
    startRead();
    startWrite();
}

void BeastTransport::poll() {
    // Asio marks the context stopped once it runs out of work, and a stopped context runs no
    // handlers until restarted.
    if (io.stopped()) io.restart();
    io.poll();
}

void BeastTransport::startRead() {
    // An unconsumed message blocks the next read, which would append to readBuffer and could move
    // the bytes the caller holds.
    if (now != Status::Open || reading || messageReady) return;
    reading = true;
    ws.async_read(readBuffer, [this](Error error, size_t) { onRead(error); });
}

void BeastTransport::onRead(Error error) {
    reading = false;
    if (error) return closeWith(error == websocket::error::closed ? "the relay closed the connection"
                                                                   : error.message());
    if (!ws.got_binary()) return closeWith("the relay sent a text message");
    messageReady = true;
}

bool BeastTransport::receive(const uint8_t*& bytes, size_t& size) {
    // The caller has finished with the previous message by asking again, so its bytes go now.
    // Polling at once lets a loop over receive drain messages that have already arrived.
    if (messageReady && handedOut) {
        readBuffer.consume(readBuffer.size());
        messageReady = handedOut = false;
        startRead();
        poll();
    }
    if (!messageReady) return false;
    handedOut = true;
    bytes = static_cast<const uint8_t*>(readBuffer.data().data());
    size = readBuffer.size();
    return true;
}

bool BeastTransport::send(const uint8_t* bytes, size_t size) {
    // Sending is allowed while connecting; those messages wait in the ring until onHandshake
    // starts the writes.
    if (now == Status::Closed || outboxCount == writeSlots) return false;
    // The first free slot, wrapping round: head 250 with 10 waiting gives 260 % 256 = 4.
    outbox[(outboxHead + outboxCount) % writeSlots].assign(bytes, bytes + size);
    ++outboxCount;
    startWrite();
    return true;
}

void BeastTransport::startWrite() {
    if (now != Status::Open || writing || outboxCount == 0) return;
    writing = true;
    // The write reads straight from the slot, which stays counted until onWrite, so send cannot
    // refill it meanwhile.
    const std::vector<uint8_t>& next = outbox[outboxHead];
    ws.async_write(boost::asio::buffer(next), [this](Error error, size_t) { onWrite(error); });
}

void BeastTransport::onWrite(Error error) {
    writing = false;
    if (error) return closeWith(error.message());
    outboxHead = (outboxHead + 1) % writeSlots;
    --outboxCount;
    startWrite();
}

void BeastTransport::closeWith(const std::string& reason) {
    // The first reason wins: operations cancelled below report errors of their own later, and
    // those must not replace it.
    if (now == Status::Closed) return;
    now = Status::Closed;
    why = reason;
    Error ignored;
    resolver.cancel();
    beast::get_lowest_layer(ws).socket().close(ignored);
}

void BeastTransport::close() {
    closeWith("closed by this game");
}
