// What the relay reads: each frame alone through the codec (a frame that decodes must encode to
// the same bytes), and a sequence of frames from four connections through the relay's rules with
// small caps. Every frame the relay sends must decode; a peer it hung up is never called again.
//
// The input is a list of steps; a step's first byte holds the connection (bits 0-1) and the
// action (bits 2-3): 0 a frame (a length byte, then that many bytes), 1 the connection closes,
// 2 time passes (the next byte in tenths of a second), 3 join (bit 4 clear) or watch the room
// whose code the relay told any connection last.
#include "game/net/RelayFrame.h"
#include "relay/RelayHub.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class FuzzPeer : public RelayPeer {
public:
    void send(const uint8_t* frame, size_t size) override {
        if (hungUp) __builtin_trap();
        RelayFrame decoded;
        if (!decodeRelayFrame(frame, size, decoded)) __builtin_trap();
        if (decoded.type == RelayFrame::Welcome) std::memcpy(lastCode, decoded.code, sizeof decoded.code);
    }
    void hangUp(int reason) override {
        if (hungUp || reason < 1 || reason >= RelayFrame::reasonCount) __builtin_trap();
        hungUp = true;
    }
    bool hungUp = false;
    char* lastCode = nullptr; // the code the relay told any connection last
};

void checkRoundTrip(const uint8_t* data, size_t size) {
    RelayFrame frame;
    if (!decodeRelayFrame(data, size, frame)) return;
    std::vector<uint8_t> again(size + 8);
    if (encodeRelayFrame(frame, again.data(), again.size()) != size || std::memcmp(again.data(), data, size) != 0)
        __builtin_trap();
}

RelayOptions smallCaps() {
    RelayOptions options;
    options.maxRooms = 2;
    options.maxConnections = 3;
    options.maxSpectators = 1;
    options.maxPerAddress = 2;
    options.maxFrameBytes = 200;
    options.messagesPerSecond = 20;
    options.bytesPerSecond = 1000;
    options.historyKb = 1;
    options.backlogKb = 2;
    options.joinAttemptsPerMinute = 3;
    options.handshakeTimeout = 2;
    options.roomIdleTimeout = 5;
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRoundTrip(data, size);

    uint32_t state = 1;
    RelayHub hub(smallCaps(), [&state] { return state = state * 1664525u + 1013904223u; });
    FuzzPeer peers[4];
    char lastCode[RelayFrame::codeLength + 1] = "AAAAAA";
    double now = 0;
    const char* const addresses[2] = {"10.0.0.1", "10.0.0.2"};
    for (int i = 0; i < 4; ++i) {
        peers[i].lastCode = lastCode;
        hub.admit(peers[i], addresses[i % 2], now);
    }

    for (size_t at = 0; at < size;) {
        const uint8_t step = data[at++];
        FuzzPeer& peer = peers[step & 3];
        if (peer.hungUp) { // the game connects again
            peer = FuzzPeer();
            peer.lastCode = lastCode;
            hub.admit(peer, addresses[(step & 3) % 2], now);
        }
        const int action = (step >> 2) & 3;
        if (action == 0 && at < size) {
            const size_t wanted = data[at++];
            const size_t length = std::min(wanted, size - at);
            checkRoundTrip(data + at, length);
            hub.receive(peer, data + at, length, now);
            at += length;
        } else if (action == 1) {
            hub.leave(peer);
            peer.hungUp = true;
        } else if (action == 2 && at < size) {
            now += data[at++] * 0.1;
            hub.sweep(now);
        } else if (action == 3) {
            const RelayFrame frame = step & 16 ? RelayFrame::watch(lastCode) : RelayFrame::join(lastCode);
            uint8_t bytes[16];
            hub.receive(peer, bytes, encodeRelayFrame(frame, bytes, sizeof bytes), now);
        }
    }
    for (FuzzPeer& peer : peers)
        hub.leave(peer);
    if (hub.roomCount() != 0 || hub.connectionCount() != 0) __builtin_trap();
    return 0;
}
