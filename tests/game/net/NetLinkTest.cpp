/*
 * Tests NetLink over real UDP sockets on this machine, with two links or one link and a bare
 * socket. A test opens its links on free ports, then pumps frames until a condition holds, and
 * finally looks at the messages read, the link's state and its counts of ignored datagrams. The
 * links make progress here only while pumped, so every wait goes through pumpUntil(). The time
 * passed to them is counted from the pair's own start, and state() has to be asked on that same
 * scale.
 */
#include "game/net/NetLink.h"

#include "support/FreeUdpPort.h"
#include "support/LossyRelay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

const NetAddress loopback{0x7f000001u, 0};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Two links in this process that talk to each other through ports on this machine, directly or
// through a relay; pump() plays one frame of both.
struct LinkPair {
    NetLink a{0xA1}, b{0xB2};
    std::vector<std::string> atA, atB;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    // One reading of the clock serves the whole frame. Both links flush before either is read, so
    // a datagram sent directly can arrive within the same frame; through a relay it waits for the
    // relay's pump in a later one.
    void pump(LossyRelay* relay = nullptr) {
        const double now = secondsSince(start);
        if (relay) relay->pump(now);
        a.flush(now);
        b.flush(now);
        readAll(a, atA, now);
        readAll(b, atB, now);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // Reads until the link has nothing more to give. Each message is copied at once, by its size,
    // so zero bytes are kept and the next receive() may reuse the memory.
    static void readAll(NetLink& link, std::vector<std::string>& into, double now) {
        const uint8_t* bytes;
        size_t size;
        while (link.receive(now, bytes, size))
            into.emplace_back(reinterpret_cast<const char*>(bytes), size);
    }

    // Pumps until done() holds or 30 seconds pass (a loaded machine may be slow; never a fixed wait).
    template <typename Done> bool pumpUntil(Done done, LossyRelay* relay = nullptr) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // done() is asked before the first frame and again after each one, so it may also do work,
        // as the relay test does by sending from it.
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            pump(relay);
        }
        return true;
    }
};

// False means that the link did not take the message; the caller may offer it again later.
bool sendText(NetLink& link, const std::string& text) {
    return link.send(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Opens both links straight at each other on free ports and pumps until both are connected.
void connectDirect(LinkPair& pair) {
    // Both ports are chosen before either link opens, since each needs the other's. open() takes
    // the peer's port first, then its own.
    const int portA = freeUdpPort(), portB = freeUdpPort();
    std::string error;
    ASSERT_TRUE(pair.a.open("127.0.0.1", portB, portA, error)) << error;
    ASSERT_TRUE(pair.b.open("localhost", portA, portB, error)) << error;
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(pair.pumpUntil([&] {
        const double now = secondsSince(pair.start);
        return pair.a.state(now) == LinkState::Connected && pair.b.state(now) == LinkState::Connected;
    }));
}

TEST(NetLink, TwoLinksOverLoopbackConnectAndExchangeMessages) {
    LinkPair pair;
    ASSERT_NO_FATAL_FAILURE(connectDirect(pair));
    ASSERT_TRUE(sendText(pair.a, "from a"));
    ASSERT_TRUE(sendText(pair.b, "from b"));
    ASSERT_TRUE(pair.pumpUntil([&] { return !pair.atA.empty() && !pair.atB.empty(); }));
    EXPECT_EQ(pair.atB, std::vector<std::string>{"from a"});
    EXPECT_EQ(pair.atA, std::vector<std::string>{"from b"});
    EXPECT_EQ(pair.b.ignoredTotal(), 0) << pair.b.summary();
}

TEST(NetLink, ThroughALossyRelayEveryMessageArrivesInOrder) {
    LinkPair pair;
    LossyRelay relay;
    const int portA = freeUdpPort(), portB = freeUdpPort();
    std::string error;
    // With 0 the system picks the relay's own two ports, so the relay must be open before the
    // links can ask for them.
    ASSERT_TRUE(relay.open(0, NetAddress{loopback.ip, uint16_t(portA)}, 0,
                           NetAddress{loopback.ip, uint16_t(portB)}, LossyRelay::Conditions(), error))
        << error;
    ASSERT_TRUE(pair.a.open("127.0.0.1", relay.portA(), portA, error)) << error;
    ASSERT_TRUE(pair.b.open("127.0.0.1", relay.portB(), portB, error)) << error;

    const int count = 300;
    int sent = 0;
    const bool done = pair.pumpUntil(
        [&] {
            // At most one message each way per frame. With sent at 7, a is offered "a7"; if it
            // refuses, b is not asked and 7 is tried again next frame. If it accepts, b is offered
            // "b7" and sent becomes 8.
            if (sent < count && sendText(pair.a, "a" + std::to_string(sent)))
                sendText(pair.b, "b" + std::to_string(sent++));
            return pair.atA.size() == size_t(count) && pair.atB.size() == size_t(count);
        },
        &relay);
    ASSERT_TRUE(done) << "a got " << pair.atA.size() << ", b got " << pair.atB.size();
    // A message lost, doubled or out of place would shift the texts against their index.
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(pair.atB[size_t(i)], "a" + std::to_string(i));
        EXPECT_EQ(pair.atA[size_t(i)], "b" + std::to_string(i));
    }
    // These two checks prove that the relay did drop and reorder; without them the test could pass
    // over a perfect line.
    EXPECT_GT(relay.dropped(), 0) << "the relay dropped datagrams, and nothing was lost for it";
    EXPECT_GT(pair.b.ignored(DatagramVerdict::Reordered), 0) << pair.b.summary();
}

TEST(NetLink, DatagramsFromAnyoneButThePeerAreCountedAndIgnored) {
    LinkPair pair;
    ASSERT_NO_FATAL_FAILURE(connectDirect(pair));

    // A third port sprays random bytes at b, a few at a time so that the system's buffer keeps them.
    UdpSocket stranger;
    std::string error;
    ASSERT_TRUE(stranger.open(0, error)) << error;
    const NetAddress toB{loopback.ip, uint16_t(pair.b.localPort())};
    // The fixed seed gives the same sizes and bytes on every run. Sizes go from 0 to 1999, and
    // even an empty datagram has to be counted.
    std::mt19937 random(11);
    uint8_t junk[2000];
    for (int i = 0; i < 200; ++i) {
        const size_t size = random() % sizeof junk;
        for (size_t k = 0; k < size; ++k)
            junk[k] = uint8_t(random());
        stranger.sendTo(toB, junk, size);
        if (i % 10 == 9) pair.pump();
    }
    // All 200 must fall under WrongSender, whatever their size or content: the sender is judged
    // first.
    ASSERT_TRUE(pair.pumpUntil([&] { return pair.b.ignored(DatagramVerdict::WrongSender) == 200; }))
        << pair.b.summary();
    ASSERT_TRUE(sendText(pair.a, "still here"));
    ASSERT_TRUE(pair.pumpUntil([&] { return !pair.atB.empty(); }));
    EXPECT_EQ(pair.b.state(secondsSince(pair.start)), LinkState::Connected);
}

TEST(NetLink, GarbageAndOversizedDatagramsFromThePeersPortAreCountedByReason) {
    LinkPair pair;
    std::string error;
    const int portA = freeUdpPort();
    UdpSocket fakePeer;
    // The socket holds the very port b expects its peer on, so its datagrams pass the sender check
    // and are judged by size and content. Link a stays unopened, though pump() still calls it.
    ASSERT_TRUE(fakePeer.open(portA, error)) << error;
    ASSERT_TRUE(pair.b.open("127.0.0.1", portA, 0, error)) << error;
    const NetAddress toB{loopback.ip, uint16_t(pair.b.localPort())};
    std::vector<uint8_t> big(Datagram::maxSize + 100, 'Z');
    // These 15 bytes, closing zero included, must count as garbage, while the shorter six that
    // begin with Z, P, N count as truncated: length alone does not decide.
    const uint8_t garbage[] = "not a datagram";
    const uint8_t truncated[] = {'Z', 'P', 'N', 1, 0, 0};
    fakePeer.sendTo(toB, big.data(), big.size());
    fakePeer.sendTo(toB, garbage, sizeof garbage);
    fakePeer.sendTo(toB, truncated, sizeof truncated);
    ASSERT_TRUE(pair.pumpUntil([&] { return pair.b.ignoredTotal() == 3; })) << pair.b.summary();
    EXPECT_EQ(pair.b.ignored(DatagramVerdict::Oversized), 1);
    EXPECT_EQ(pair.b.ignored(DatagramVerdict::Garbage), 1);
    EXPECT_EQ(pair.b.ignored(DatagramVerdict::Truncated), 1);
    // The reasons stand in a fixed order, not that of arrival: the garbage was sent before the
    // truncated one. Reasons with no datagrams are left out.
    EXPECT_EQ(pair.b.summary(),
              "network: 0 datagrams taken, 3 ignored (1 oversized, 1 truncated, 1 garbage)");
}

TEST(NetLink, ClosingTellsThePeerAtOnce) {
    LinkPair pair;
    ASSERT_NO_FATAL_FAILURE(connectDirect(pair));
    pair.a.close();
    ASSERT_TRUE(pair.pumpUntil([&] { return pair.b.state(secondsSince(pair.start)) == LinkState::Lost; }));
    // Measured from the pair's start, connecting included, which is stricter than the time since
    // close().
    EXPECT_LT(secondsSince(pair.start), NetLink::defaultSilenceTimeout)
        << "lost by the goodbye, not by the timeout";
}

// recv_port equal to send_port, and host this machine: the link hears its own datagrams. They are
// told apart by their session and never taken for a peer.
TEST(NetLink, ItsOwnDatagramsComingBackAreNoPeer) {
    LinkPair pair;
    const int port = freeUdpPort();
    std::string error;
    ASSERT_TRUE(pair.a.open("127.0.0.1", port, port, error)) << error;
    // Waiting for three shows that the link goes on sending and still does not take its own echo
    // for a peer.
    ASSERT_TRUE(pair.pumpUntil([&] { return pair.a.ignored(DatagramVerdict::LoopedBack) >= 3; }))
        << pair.a.summary();
    EXPECT_EQ(pair.a.accepted(), 0) << pair.a.summary();
    EXPECT_EQ(pair.a.state(secondsSince(pair.start)), LinkState::Waiting) << "it never hears a peer";
    EXPECT_NE(pair.a.summary().find("looped back"), std::string::npos) << pair.a.summary();
}

// Ports that do not pair up: a listens on one port and sends to a second where nobody listens;
// b listens on a third and sends to a's. a sees b's datagrams come from the third port.
TEST(NetLink, APeerOnAnotherPortOfItsMachineIsSeen) {
    LinkPair pair;
    const int portA = freeUdpPort(), nobody = freeUdpPort(), portB = freeUdpPort();
    std::string error;
    ASSERT_TRUE(pair.a.open("127.0.0.1", nobody, portA, error)) << error;
    ASSERT_TRUE(pair.b.open("127.0.0.1", portA, portB, error)) << error;
    // strayPort() is 0 until enough datagrams have come from the other port, hence the check of
    // the count below.
    ASSERT_TRUE(pair.pumpUntil([&] { return pair.a.strayPort() != 0; })) << pair.a.summary();
    EXPECT_EQ(pair.a.strayPort(), portB) << "the port b sends from";
    EXPECT_GE(pair.a.ignored(DatagramVerdict::WrongSender), PortMismatch::datagramsToTell);
    EXPECT_EQ(pair.b.strayPort(), 0) << "b hears nothing at all";
}

TEST(NetLink, OpenFailsWithAReason) {
    struct Case {
        const char* host;
        int peerPort, localPort;
        const char* reason;
    };
    UdpSocket taken;
    std::string error;
    ASSERT_TRUE(taken.open(0, error));
    // The first three cases leave the local port to the system, so only the peer's address can
    // fail. Names under .invalid are reserved and never resolve. The last asks for the port that
    // the socket above still holds.
    const Case cases[] = {
        {"127.0.0.1", 0, 0, "port 0 is not within 1..65535"},
        {"127.0.0.1", 70000, 0, "port 70000 is not within 1..65535"},
        {"no-such-host.invalid", 5002, 0, "host \"no-such-host.invalid\" not found"},
        {"127.0.0.1", 5002, taken.localPort(), "cannot listen on UDP port"},
    };
    for (const Case& c : cases) {
        // A new link and an empty reason for each case, so that no earlier failure can satisfy the
        // check. Only part of the text is compared, as the reason may say more.
        NetLink link(1);
        std::string reason;
        EXPECT_FALSE(link.open(c.host, c.peerPort, c.localPort, reason)) << c.reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

} // namespace
