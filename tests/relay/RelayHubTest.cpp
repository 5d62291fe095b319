// The relay's rules without sockets, where a process would need too much traffic to show them:
// the history's cap and its restart, and codes drawn only from the alphabet.
#include "relay/RelayHub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A connection that keeps the frames it was sent, decoded.
class RecordingPeer : public RelayPeer {
public:
    void send(const uint8_t* frame, size_t size) override {
        RelayFrame decoded;
        ASSERT_TRUE(decodeRelayFrame(frame, size, decoded)) << "the relay sends only frames that decode";
        types.push_back(decoded.type);
        if (decoded.type == RelayFrame::Welcome) code = decoded.code;
    }
    void hangUp(int why) override { reason = why; }

    std::vector<int> types;
    std::string code;
    int reason = 0;
};

void receive(RelayHub& hub, RelayPeer& peer, const RelayFrame& frame) {
    uint8_t bytes[RelayFrame::headerSize + RelayFrame::maxPayload];
    hub.receive(peer, bytes, encodeRelayFrame(frame, bytes, sizeof bytes), 0);
}

TEST(RelayHub, AFullHistoryTurnsLateSpectatorsAwayUntilASeatLeaves) {
    RelayOptions options;
    options.historyKb = 1;
    options.messagesPerSecond = 1000;
    uint32_t counter = 0;
    RelayHub hub(options, [&counter] { return counter++ * 2654435761u; });
    RecordingPeer host, guest, early, late, later;
    for (RecordingPeer* peer : {&host, &guest, &early, &late, &later})
        ASSERT_TRUE(hub.admit(*peer, "10.0.0.1", 0));
    receive(hub, host, RelayFrame::host());
    receive(hub, guest, RelayFrame::join(host.code.c_str()));
    receive(hub, early, RelayFrame::watch(host.code.c_str()));
    const uint8_t payload[100] = {6};
    for (int i = 0; i < 10; ++i) // kept with seat, type and length: 104 bytes, so 9 fit in 1 KB
        receive(hub, host, RelayFrame::send(payload, sizeof payload));
    EXPECT_TRUE(hub.room(host.code)->historyFull());
    EXPECT_EQ(9u * 104, hub.room(host.code)->historyBytes());
    EXPECT_EQ(10, std::count(early.types.begin(), early.types.end(), int(RelayFrame::Relayed)))
        << "spectators already there get everything live";

    receive(hub, late, RelayFrame::watch(host.code.c_str()));
    EXPECT_EQ(RelayFrame::HistoryFull, late.reason);

    receive(hub, guest, RelayFrame::send(payload, 1));
    hub.leave(guest);
    EXPECT_FALSE(hub.room(host.code)->historyFull()) << "a seat's leaving restarts the history";
    receive(hub, later, RelayFrame::watch(host.code.c_str()));
    EXPECT_EQ(0, later.reason);
    EXPECT_EQ((std::vector<int>{RelayFrame::Welcome, RelayFrame::Joined, RelayFrame::Live}), later.types);
}

TEST(RelayHub, CodesAreSixAlphabetCharactersAndNeverRepeatAnOpenRoom) {
    RelayOptions options;
    options.maxPerAddress = 100;
    uint32_t draws = 0;
    // A source that draws the first code twice: the second room must still get another one.
    RelayHub hub(options, [&draws] {
        const uint32_t n = draws++;
        return n < 12 ? n % 6 : n;
    });
    RecordingPeer first, second;
    hub.admit(first, "10.0.0.1", 0);
    hub.admit(second, "10.0.0.1", 0);
    receive(hub, first, RelayFrame::host());
    receive(hub, second, RelayFrame::host());
    char code[RelayFrame::codeLength + 1];
    EXPECT_TRUE(RelayFrame::normalizeCode(first.code.c_str(), code)) << first.code;
    EXPECT_TRUE(RelayFrame::normalizeCode(second.code.c_str(), code)) << second.code;
    EXPECT_NE(first.code, second.code);
    EXPECT_EQ(2u, hub.roomCount());
}

} // namespace
