/*
 * Takes one game from a bare socket through the HTTP upgrade to a stream of WebSocket frames. Each
 * asynchronous step starts the next: start, onRequest, onAccept, then onRead again and again,
 * while writeNext and onWrite form a second chain that empties the outbox. Every handler holds a
 * shared pointer to the connection, so it lives as long as something is pending. The flags
 * upgraded, closing, slow and writingNow are the state the two chains share, and errors meet in
 * failed(), which tells the hub.
 */
#include "relay/Connection.h"

#include "relay/RelayClock.h"

#include <boost/asio/post.hpp>
#include <chrono>

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

// Fractions below a millisecond are cut off: 0.25 seconds gives 250, 0.0019 gives 1.
std::chrono::milliseconds milliseconds(double seconds) { return std::chrono::milliseconds(long(seconds * 1000)); }

} // namespace

// The hub and the options are kept by reference, so both must outlive the connection.
Connection::Connection(boost::asio::ip::tcp::socket socket, RelayHub& hub, const RelayOptions& options)
    : ws(std::move(socket)), hub(hub), options(options) {}

// The object must already be owned by a shared_ptr, or shared_from_this() throws.
void Connection::start(double now) {
    beast::error_code error;
    const auto remote = ws.next_layer().remote_endpoint(error);
    if (error) return;
    // Frames are small and each is due now: no waiting to fill a segment.
    ws.next_layer().set_option(boost::asio::ip::tcp::no_delay(true), error);
    tcpAddress = remote.address().to_string();
    // Behind a proxy every connection comes from the proxy: the address counts once the request names it.
    if (!hub.admit(*this, options.proxyHeader.empty() ? tcpAddress : std::string(), now)) return;
    // A longer header fails the read with header_limit, which failed() reports as Malformed.
    request.header_limit(8192);
    http::async_read(ws.next_layer(), buffer, request,
                     [self = shared_from_this()](beast::error_code e, size_t) { self->onRequest(e); });
}

void Connection::onRequest(beast::error_code error) {
    if (error) return failed(error);
    if (!websocket::is_upgrade(request.get())) return hub.refuse(*this, RelayFrame::Malformed);
    if (!options.proxyHeader.empty()) {
        const auto forwarded = request.get().find(options.proxyHeader);
        // A missing or empty header falls back to the socket's own address.
        const bool named = forwarded != request.get().end() && !forwarded->value().empty();
        const std::string client = named ? std::string(forwarded->value()) : tcpAddress;
        if (!hub.readdress(*this, client, relayNow())) return;
    }
    websocket::stream_base::timeout timeout;
    timeout.handshake_timeout = milliseconds(options.handshakeTimeout);
    timeout.idle_timeout = milliseconds(options.idleTimeout);
    timeout.keep_alive_pings = true;
    ws.set_option(timeout);
    // A larger message fails the read with message_too_big, which failed() turns into TooLarge.
    ws.read_message_max(size_t(options.maxFrameBytes));
    ws.binary(true);
    ws.async_accept(request.get(), [self = shared_from_this()](beast::error_code e) { self->onAccept(e); });
}

void Connection::onAccept(beast::error_code error) {
    if (error) return failed(error);
    // Frames queued during the handshake have waited in the outbox. The flag lets send() start
    // writes from now on, and writeNext() below starts on the backlog.
    upgraded = true;
    readFrame();
    writeNext();
}

void Connection::readFrame() {
    // Reads append to the buffer, so the last frame must go first.
    buffer.clear();
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code e, size_t) { self->onRead(e); });
}

void Connection::onRead(beast::error_code error) {
    if (error) return failed(error);
    const auto data = buffer.data();
    // The hub may hang this connection up during the call, which sets closing; hence the test
    // before the next read.
    hub.receive(*this, static_cast<const uint8_t*>(data.data()), data.size(), relayNow());
    if (!closing) readFrame();
}

// What broke the connection decides whether it counts as refused (a timeout, a frame too large)
// or as the game leaving.
void Connection::failed(beast::error_code error) {
    if (error == beast::error::timeout)
        hub.refuse(*this, upgraded ? RelayFrame::IdleTimeout : RelayFrame::HandshakeTimeout);
    else if (error == websocket::error::message_too_big)
        hub.refuse(*this, RelayFrame::TooLarge);
    else if (error == http::error::header_limit || error == http::error::bad_version ||
             error == http::error::bad_method || error == http::error::bad_target)
        hub.refuse(*this, RelayFrame::Malformed);
    else
        hub.leave(*this);
    // Set after the hub's call, because hangUp() returns at once when closing is already true and
    // the reason would not be sent.
    closing = true;
}

void Connection::send(const uint8_t* frame, size_t size) {
    if (closing || slow) return;
    // The 2 is the length prefix. The frame in writing has left the outbox and is not counted.
    if (queued() + 2 + size > size_t(options.backlogKb) * 1024) {
        // The hub is mid-call: the refusal waits until it returns.
        slow = true;
        boost::asio::post(ws.get_executor(),
                          [self = shared_from_this()] { self->hub.refuse(*self, RelayFrame::SlowReader); });
        return;
    }
    // A length of 300 is stored as 1, 44. Two bytes hold sizes up to 65535.
    outbox.push_back(uint8_t(size >> 8));
    outbox.push_back(uint8_t(size));
    outbox.insert(outbox.end(), frame, frame + size);
    if (upgraded) writeNext();
}

void Connection::hangUp(int reason) {
    if (closing) return;
    closing = true;
    if (!upgraded) {
        beast::error_code ignored;
        ws.next_layer().close(ignored);
        return;
    }
    // Waiting frames are dropped in favour of the reason. A write under way is unaffected, since
    // its bytes are in writing.
    outbox.clear();
    outboxHead = 0;
    uint8_t frame[2];
    const size_t size = encodeRelayFrame(RelayFrame::refused(reason), frame, sizeof frame);
    outbox = {0, uint8_t(size), frame[0], frame[1]};
    writeNext();
}

void Connection::writeNext() {
    // A WebSocket stream takes one write at a time; onWrite() comes back here for the next frame.
    if (writingNow) return;
    if (queued() == 0) {
        outbox.clear();
        outboxHead = 0;
        // The close waits for an empty queue, so the refusal goes out before it.
        if (closing && !closeSent) {
            closeSent = true;
            ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
        }
        return;
    }
    const size_t size = size_t(outbox[outboxHead]) << 8 | outbox[outboxHead + 1];
    // Copied out because send() may reallocate the outbox while the write still reads its bytes.
    writing.assign(outbox.begin() + long(outboxHead) + 2, outbox.begin() + long(outboxHead + 2 + size));
    outboxHead += 2 + size;
    // A long queue is moved down once its written half outweighs the rest.
    if (outboxHead > queued()) {
        // With 100 bytes stored and the head at 60, 40 wait: 60 are erased and 40 move down.
        outbox.erase(outbox.begin(), outbox.begin() + long(outboxHead));
        outboxHead = 0;
    }
    writingNow = true;
    ws.async_write(boost::asio::buffer(writing),
                   [self = shared_from_this()](beast::error_code e, size_t) { self->onWrite(e); });
}

void Connection::onWrite(beast::error_code error) {
    writingNow = false;
    if (error) {
        // Once closing, a failed write needs no second report to the hub.
        if (!closing) failed(error);
        return;
    }
    writeNext();
}
