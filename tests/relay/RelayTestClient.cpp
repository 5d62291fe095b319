/*
 * Plays the client's end of a relay connection over loopback, on a private event loop that
 * advances only inside runUntil. After a successful handshake one asynchronous read is kept
 * pending; each finished read queues its bytes in `frames` and starts the next. next and
 * closeReason drain that queue, and a failed read sets `closed`, which ends their waits. When the
 * connect or the handshake fails, `upgraded` stays false and later sends do nothing.
 */
#include "relay/RelayTestClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <functional>

namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

std::chrono::steady_clock::time_point deadlineIn(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

RelayTestClient::RelayTestClient(int port, const std::string& address, bool upgrade) {
    beast::error_code error;
    const boost::asio::ip::tcp::endpoint relay(boost::asio::ip::make_address("127.0.0.1"), uint16_t(port));
    beast::get_lowest_layer(ws).socket().connect(relay, error);
    if (error || !upgrade) return;
    ws.set_option(websocket::stream_base::decorator([address](websocket::request_type& request) {
        if (!address.empty()) request.set("X-Test-Address", address);
    }));
    ws.handshake("127.0.0.1", "/", error);
    if (error) return;
    ws.binary(true);
    upgraded = true;
    readNext();
}

RelayTestClient::~RelayTestClient() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
}

void RelayTestClient::send(const RelayFrame& frame) {
    uint8_t bytes[RelayFrame::headerSize + RelayFrame::maxPayload];
    const size_t size = encodeRelayFrame(frame, bytes, sizeof bytes);
    sendBytes(Bytes(bytes, bytes + size));
}

void RelayTestClient::sendBytes(const Bytes& bytes) {
    if (!upgraded || closed) return;
    // Written on the event loop, beside the pending read (a failure shows in what comes back).
    bool done = false;
    ws.async_write(boost::asio::buffer(bytes), [&done](beast::error_code, size_t) { done = true; });
    runUntil([&done] { return done; }, 60);
}

void RelayTestClient::runUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    const auto deadline = deadlineIn(timeoutSeconds);
    // The condition is tested before the clock, so a frame that is already queued is found even
    // with a timeout of zero.
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        // The loop stays stopped once it has run out of work; without the restart run_one_until
        // would return at once and this would spin until the deadline.
        io.restart();
        io.run_one_until(deadline);
    }
}

void RelayTestClient::readNext() {
    ws.async_read(buffer, [this](beast::error_code error, size_t) {
        if (error) {
            closed = true;
            return;
        }
        const auto data = buffer.data();
        const uint8_t* begin = static_cast<const uint8_t*>(data.data());
        frames.emplace_back(begin, begin + data.size());
        // async_read appends to the buffer, so without clearing it the next frame would begin with
        // the bytes of this one.
        buffer.clear();
        readNext();
    });
}

bool RelayTestClient::waitForFrame(double timeoutSeconds) {
    if (upgraded) runUntil([this] { return !frames.empty() || closed; }, timeoutSeconds);
    return !frames.empty();
}

bool RelayTestClient::next(RelayFrame& frame, Bytes& payload, double timeoutSeconds) {
    if (!waitForFrame(timeoutSeconds)) return false;
    Bytes bytes = std::move(frames.front());
    frames.pop_front();
    if (!decodeRelayFrame(bytes.data(), bytes.size(), frame)) {
        // Bytes that don't decode still count as an arrival: the caller gets true with type 0, and
        // `payload` keeps whatever it held before.
        frame = RelayFrame();
        frame.type = 0; // not a frame the relay may send
        return true;
    }
    payload.assign(frame.payload, frame.payload + frame.payloadSize);
    frame.payload = nullptr;
    return true;
}

int RelayTestClient::closeReason(double timeoutSeconds) {
    int reason = 0;
    RelayFrame frame;
    Bytes payload;
    const auto deadline = deadlineIn(timeoutSeconds);
    if (!upgraded) {
        // A bare connection is closed when a read ends.
        char byte;
        auto& socket = beast::get_lowest_layer(ws).socket();
        socket.async_read_some(boost::asio::buffer(&byte, 1), [this](beast::error_code, size_t) { closed = true; });
        runUntil([this] { return closed; }, timeoutSeconds);
        return closed ? 0 : -1;
    }
    while (std::chrono::steady_clock::now() < deadline) {
        // Each wait gets only the time that is left, so the timeout bounds the whole call: of 60
        // s, a frame after 20 s leaves 40 s for the next.
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (next(frame, payload, left)) {
            if (frame.type == RelayFrame::Refused) reason = frame.reason;
        } else if (closed) {
            return reason;
        }
    }
    return -1;
}

void RelayTestClient::close() {
    if (upgraded && !closed) {
        bool done = false;
        ws.async_close(websocket::close_code::normal, [&done](beast::error_code) { done = true; });
        // Two handlers must finish: the close itself sets `done`, and the pending read, which ends
        // with an error, sets `closed`.
        runUntil([this, &done] { return done && closed; }, 60);
    }
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
    upgraded = false;
}

void sendText(RelayTestClient& client, const std::string& text) {
    const RelayTestClient::Bytes bytes = RelayTestClient::bytes(text);
    client.send(RelayFrame::send(bytes.data(), bytes.size()));
}
