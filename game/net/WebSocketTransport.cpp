/*
 * Runs a relay connection on the browser's own WebSocket, through Emscripten's API. The browser
 * reports opening, messages, errors and closing through static callbacks that get the object back
 * from userData. Arriving messages are stored in one buffer, each after its length, and receive()
 * hands them out one at a time from a second buffer, swapping the two when the second is read out.
 * Every ending, whether by the relay, an error, a limit or the game, goes through closeWith(),
 * which detaches the callbacks and keeps the first reason.
 */
#include "game/net/WebSocketTransport.h"

#include <cstring>
#include <emscripten.h>

namespace {

const size_t lengthSize = 4; // before each message waiting in a buffer, most significant byte first

size_t lengthAt(const uint8_t* at) {
    // Bytes 0, 0, 1, 2 give 258. The casts come before the shifts so that a high top byte does not
    // land in an int's sign bit.
    return size_t(at[0]) << 24 | size_t(at[1]) << 16 | size_t(at[2]) << 8 | at[3];
}

// Why the browser would refuse to open a WebSocket to `text` (its constructor throws, which
// would stop the game), or null when it opens one.
const char* refusal(const std::string& text) {
    // The script answers with a number, which needs no string passed back from JavaScript: 1 for
    // an address that URL cannot parse, 2 for plain ws: from an https page, which browsers block
    // as mixed content, and 0 otherwise.
    const int verdict = EM_ASM_INT(
        {
            var text = UTF8ToString($0);
            try {
                new URL(text);
            } catch (e) {
                return 1;
            }
            if (typeof location != 'undefined' && location.protocol == 'https:' && text.indexOf('ws:') == 0)
                return 2;
            return 0;
        },
        text.c_str());
    if (verdict == 1) return "the browser does not take it as an address";
    if (verdict == 2) return "a page loaded over https may only reach a wss:// relay";
    return nullptr;
}

// The reason a WebSocket closed, as a player reads it.
std::string closeReason(const EmscriptenWebSocketCloseEvent& event, bool errorSeen) {
    // Browsers report 1006 when a connection ends without a close frame, so there is no reason
    // from the relay to show.
    if (event.code == 1006 || errorSeen) return "the connection failed or was cut";
    std::string reason = "the relay closed the connection (" + std::to_string(event.code);
    // Bounded by the array, in case the reason fills it without a terminator. Code 1000 with
    // reason "bye" reads "the relay closed the connection (1000: bye)".
    const size_t length = strnlen(event.reason, sizeof event.reason);
    if (length > 0) reason += ": " + std::string(event.reason, length);
    return reason + ")";
}

} // namespace

std::unique_ptr<RelayTransport> RelayTransport::create() {
    return std::make_unique<WebSocketTransport>();
}

WebSocketTransport::~WebSocketTransport() {
    close();
}

void WebSocketTransport::connect(const RelayUrl& url) {
    close();
    // Must follow close(), which leaves the status Closed, and precede the checks below:
    // closeWith() records a reason only while the status is not Closed.
    now = Status::Connecting;
    why.clear();
    errorSeen = false;
    const std::string text = url.text();
    if (const char* refused = refusal(text)) return closeWith(refused);
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = text.c_str();
    const int created = emscripten_websocket_new(&attributes);
    if (created <= 0) return closeWith("this browser has no WebSocket");
    // Only a positive value is a socket, so 0 can stand for none. Callbacks set now miss nothing,
    // since the browser delivers events only after this code returns to it.
    socket = created;
    emscripten_websocket_set_onopen_callback(socket, this, onOpen);
    emscripten_websocket_set_onmessage_callback(socket, this, onMessage);
    emscripten_websocket_set_onerror_callback(socket, this, onError);
    emscripten_websocket_set_onclose_callback(socket, this, onClose);
}

EM_BOOL WebSocketTransport::onOpen(int, const EmscriptenWebSocketOpenEvent*, void* userData) {
    static_cast<WebSocketTransport*>(userData)->now = Status::Open;
    return EM_TRUE;
}

EM_BOOL WebSocketTransport::onMessage(int, const EmscriptenWebSocketMessageEvent* event, void* userData) {
    static_cast<WebSocketTransport*>(userData)->take(event->data, event->numBytes, event->isText);
    return EM_TRUE;
}

EM_BOOL WebSocketTransport::onError(int, const EmscriptenWebSocketErrorEvent*, void* userData) {
    static_cast<WebSocketTransport*>(userData)->errorSeen = true; // the close event follows
    return EM_TRUE;
}

EM_BOOL WebSocketTransport::onClose(int, const EmscriptenWebSocketCloseEvent* event, void* userData) {
    WebSocketTransport* self = static_cast<WebSocketTransport*>(userData);
    // The reason is built in full before closeWith() deletes the socket the event belongs to.
    self->closeWith(closeReason(*event, self->errorSeen));
    return EM_TRUE;
}

void WebSocketTransport::take(const uint8_t* bytes, size_t size, bool isText) {
    if (now != Status::Open) return;
    if (isText) return closeWith("the relay sent a text message");
    // The length bytes count towards the limit too. Going over it ends the connection rather than
    // dropping one message, which would leave a gap in the stream.
    if (arriving.size() + lengthSize + size > maxWaiting)
        return closeWith("the relay sent more than this page can hold unread");
    const uint8_t length[lengthSize] = {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8),
                                        uint8_t(size)};
    arriving.insert(arriving.end(), length, length + lengthSize);
    arriving.insert(arriving.end(), bytes, bytes + size);
}

bool WebSocketTransport::receive(const uint8_t*& bytes, size_t& size) {
    if (handedOut) {
        // The message handed out last is skipped only now, as its bytes had to stay valid until
        // this call. One of 5 bytes at offset 0 moves readAt to 9.
        readAt += lengthSize + lengthAt(current.data() + readAt);
        handedOut = false;
    }
    if (readAt >= current.size()) {
        current.clear();
        readAt = 0;
        // New messages go to arriving, so its growth cannot move the bytes a caller still holds in
        // current. The swap also lets both buffers reuse their memory.
        current.swap(arriving);
    }
    if (current.empty()) return false;
    size = lengthAt(current.data() + readAt);
    bytes = current.data() + readAt + lengthSize;
    handedOut = true;
    return true;
}

bool WebSocketTransport::send(const uint8_t* bytes, size_t size) {
    if (now != Status::Open) return false;
    unsigned long long buffered = 0;
    emscripten_websocket_get_buffered_amount(socket, &buffered);
    // buffered is what the browser has accepted but not yet passed to the network, so a slow
    // connection leads to a refusal here instead of an ever longer queue.
    if (buffered + size > maxBuffered) return false;
    return emscripten_websocket_send_binary(socket, const_cast<uint8_t*>(bytes), uint32_t(size)) ==
           EMSCRIPTEN_RESULT_SUCCESS;
}

// What arrived before the close is still handed out; nothing more arrives.
void WebSocketTransport::closeWith(const std::string& reason) {
    // Detaching comes before the status check, so a socket is let go even if the status is already
    // Closed. The callbacks hold a bare pointer to this object, so none may remain once the
    // destructor has run.
    if (socket > 0) {
        emscripten_websocket_close(socket, 1000, nullptr);
        emscripten_websocket_delete(socket); // its events stop here
        socket = 0;
    }
    if (now == Status::Closed) return; // the first reason stays
    now = Status::Closed;
    why = reason;
}

void WebSocketTransport::close() {
    closeWith("closed by this game");
}
