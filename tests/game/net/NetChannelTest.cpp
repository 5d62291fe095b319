/*
 * Checks the channel that carries ordered messages over unreliable datagrams. Most tests join two
 * channels through a simulated network, which advances a clock by one frame, asks both ends for a
 * datagram, delays, drops or repeats it, and hands over what has arrived. No real time or socket
 * is involved: the time is passed into the calls as a number, so a test can also ask about a
 * moment seconds ahead without waiting. The other tests drive channels directly and pass datagrams
 * by hand.
 */
#include "game/net/NetChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
const double frame = 1.0 / 60;
const double timeout = 5.0;

// What one end of a simulated network hands to the other: datagrams with the time they arrive.
struct InFlight {
    double due;
    bool toB;
    Bytes bytes;
};

// A network in memory between two channels: delay, loss, duplicates and reordering from a seeded
// generator, and the time in frames, so that a whole exchange is exact and repeatable.
class SimulatedNetwork {
public:
    SimulatedNetwork(double loss, double duplicates, uint32_t seed)
        : loss(loss), duplicates(duplicates), random(seed) {}

    // The first argument is the end's own session number. The test for datagrams of another run
    // uses 0xA1 again to pose as a, so the two places must agree.
    NetChannel a{0xA1, timeout}, b{0xB2, timeout};
    double now = 0;
    std::vector<std::string> receivedByA, receivedByB;
    std::vector<DatagramVerdict> verdictsAtB;

    // One frame: both ends send what is due, then take what has arrived and read their messages.
    void step() {
        // The clock moves first, and both ends send before anything is delivered. An answer to a
        // datagram taken in this frame can therefore leave in the next frame at the earliest.
        now += frame;
        send(a, true);
        send(b, false);
        deliver();
    }

private:
    void send(NetChannel& from, bool toB) {
        uint8_t out[Datagram::maxSize];
        const size_t size = from.writeDue(now, out, sizeof out);
        // A size of 0 means that nothing is due, and no random number is drawn then.
        if (size == 0) return;
        std::uniform_real_distribution<double> chance(0, 1);
        // The draws come in a fixed order: loss, delay, duplicate. Adding or moving one changes
        // the whole course of a seeded test. chance is at least 0 and below 1, so a loss of 0
        // drops nothing.
        if (chance(random) < loss) return;
        // Delays run from 0.03 to 0.09 s while a frame is about 0.017 s. A datagram delayed by
        // 0.09 s arrives after one sent two frames later with 0.03 s, due at about 0.063 s.
        const double delay = 0.03 + chance(random) * 0.06; // spread wide enough to reorder
        inFlight.push_back({now + delay, toB, Bytes(out, out + size)});
        if (chance(random) < duplicates) inFlight.push_back({now + delay * 2, toB, Bytes(out, out + size)});
    }

    void deliver() {
        // Datagrams due at the same moment keep the order in which they were sent.
        std::stable_sort(inFlight.begin(), inFlight.end(),
                         [](const InFlight& x, const InFlight& y) { return x.due < y.due; });
        while (!inFlight.empty() && inFlight.front().due <= now) {
            // This must be a copy, because the erase on the next line destroys the front element.
            const InFlight d = inFlight.front();
            inFlight.erase(inFlight.begin());
            NetChannel& to = d.toB ? b : a;
            const DatagramVerdict verdict = to.accept(d.bytes.data(), d.bytes.size(), now);
            if (d.toB) verdictsAtB.push_back(verdict);
            // Messages are read out after each datagram and copied into strings at once, so the
            // test keeps nothing that points into the channel.
            readAll(to, d.toB ? receivedByB : receivedByA);
        }
    }

    static void readAll(NetChannel& channel, std::vector<std::string>& into) {
        const uint8_t* bytes;
        size_t size;
        while (channel.nextMessage(bytes, size))
            into.emplace_back(reinterpret_cast<const char*>(bytes), size);
    }

    double loss, duplicates;
    std::mt19937 random;
    std::vector<InFlight> inFlight;
};

std::string messageNumber(int i) {
    // The number makes each text different, so a lost, repeated or swapped message shows up in the
    // comparison. Message 5 ends in five dots, and message 300 starts again with none.
    return "message " + std::to_string(i) + std::string(size_t(i % 300), '.'); // sizes vary up to 300 bytes
}

bool queueText(NetChannel& channel, const std::string& text) {
    return channel.queue(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Thirty frames are half a second, enough for several trips at no more than 0.09 s each way.
TEST(NetChannel, ConnectsWhenBothEndsHearEachOther) {
    SimulatedNetwork net(0, 0, 1);
    EXPECT_EQ(net.a.state(net.now), LinkState::Waiting);
    for (int i = 0; i < 30; ++i)
        net.step();
    EXPECT_EQ(net.a.state(net.now), LinkState::Connected);
    EXPECT_EQ(net.b.state(net.now), LinkState::Connected);
}

TEST(NetChannel, EveryMessageArrivesOnceInOrderDespiteLossDuplicatesAndReordering) {
    SimulatedNetwork net(0.3, 0.2, 7);
    const int count = 600;
    int queuedA = 0, queuedB = 0;
    // The bound of 6000 frames, 100 simulated seconds, ends the test if messages stop arriving. B
    // queues at most one message every second frame, so its 600 need about 1200 frames even
    // without loss.
    for (int i = 0; i < 6000 && (net.receivedByB.size() < count || net.receivedByA.size() < count); ++i) {
        // A few messages a frame from each end, as long as its queue has room.
        for (int k = 0; k < 3 && queuedA < count && queueText(net.a, messageNumber(queuedA)); ++k)
            ++queuedA;
        // A refused message is not counted, so the same number is offered again later and the
        // sequence has no gaps.
        if (i % 2 == 0 && queuedB < count && queueText(net.b, messageNumber(queuedB))) ++queuedB;
        net.step();
    }
    // The exact counts also catch a message handed over twice, and they must hold before the loop
    // below uses the indices.
    ASSERT_EQ(net.receivedByB.size(), size_t(count));
    ASSERT_EQ(net.receivedByA.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(net.receivedByB[size_t(i)], messageNumber(i)) << "B's message " << i;
        EXPECT_EQ(net.receivedByA[size_t(i)], messageNumber(i)) << "A's message " << i;
    }
    const auto seen = [&](DatagramVerdict v) {
        return std::count(net.verdictsAtB.begin(), net.verdictsAtB.end(), v);
    };
    // These two checks show that the run really met duplicates and late datagrams; otherwise the
    // ordered result would prove little. They depend on the seed and the delays.
    EXPECT_GT(seen(DatagramVerdict::Replayed), 0) << "the duplicates were seen as such";
    EXPECT_GT(seen(DatagramVerdict::Reordered), 0) << "late datagrams were seen as such";
    // The last messages have arrived, but their acknowledgements may still be on the way or lost,
    // so the network runs on for half a second.
    for (int i = 0; i < 30; ++i)
        net.step();
    EXPECT_EQ(net.a.unacknowledged(), 0) << "every message was acknowledged in the end";
}

TEST(NetChannel, QueueRefusesBeyondItsCapacityUntilAcknowledged) {
    NetChannel channel(1, timeout);
    // Nothing is written or accepted here, so no acknowledgement can free a place and the loop
    // ends at the first refusal.
    int queued = 0;
    while (queueText(channel, "k"))
        ++queued;
    EXPECT_EQ(queued, NetChannel::queueCapacity);
    EXPECT_FALSE(channel.queue(reinterpret_cast<const uint8_t*>(""), 0)) << "an empty message is refused";
}

TEST(NetChannel, SilenceAfterContactLosesTheLinkForGood) {
    SimulatedNetwork net(0, 0, 3);
    for (int i = 0; i < 30; ++i)
        net.step();
    ASSERT_EQ(net.b.state(net.now), LinkState::Connected);
    uint8_t out[Datagram::maxSize];
    // This datagram is written while the link is up but kept back, so that b can be given a
    // genuine one after its timeout.
    const size_t size = net.a.writeDue(net.now + 1, out, sizeof out);
    ASSERT_GT(size, 0u);
    // The 0.1 s on either side of the timeout leaves room for b's last datagram having arrived
    // slightly before net.now.
    EXPECT_EQ(net.b.state(net.now + timeout - 0.1), LinkState::Connected) << "still within the timeout";
    EXPECT_EQ(net.b.state(net.now + timeout + 0.1), LinkState::Lost);
    EXPECT_EQ(net.b.accept(out, size, net.now + timeout + 0.2), DatagramVerdict::AfterLoss)
        << "a datagram after the loss does not bring the link back";
    EXPECT_EQ(net.b.state(net.now + timeout + 0.3), LinkState::Lost);
    EXPECT_EQ(net.b.writeDue(net.now + timeout + 0.3, out, sizeof out), 0u) << "a lost link sends nothing";
}

TEST(NetChannel, WaitsForeverBeforeTheFirstContact) {
    NetChannel channel(1, timeout);
    // An hour is far beyond the 5 s timeout, so the silence limit must not count until a first
    // datagram has been accepted.
    EXPECT_EQ(channel.state(3600), LinkState::Waiting);
}

TEST(NetChannel, TheLeavingDatagramLosesTheLinkAtOnce) {
    SimulatedNetwork net(0, 0, 4);
    for (int i = 0; i < 30; ++i)
        net.step();
    uint8_t out[Datagram::maxSize];
    const size_t size = net.a.writeLeaving(out, sizeof out);
    // Both ends are asked at the unchanged net.now, so the loss comes from the leaving datagram
    // and not from silence.
    EXPECT_EQ(net.a.state(net.now), LinkState::Lost);
    EXPECT_EQ(net.b.accept(out, size, net.now), DatagramVerdict::Accepted);
    EXPECT_EQ(net.b.state(net.now), LinkState::Lost);
}

// A datagram of another run: its bytes as channel `from` writes it after having heard `heard`.
Bytes datagramFrom(uint32_t session, NetChannel* heard, double now) {
    NetChannel from(session, timeout);
    uint8_t out[Datagram::maxSize];
    if (heard) {
        // Hearing this datagram gives the new channel a peer, whose session it then names in its
        // own. With heard null the datagram names no known peer.
        const size_t size = heard->writeDue(now, out, sizeof out);
        from.accept(out, size, now);
    }
    const size_t size = from.writeDue(now, out, sizeof out);
    return Bytes(out, out + size);
}

TEST(NetChannel, DatagramsOfAnotherRunAreIgnored) {
    SimulatedNetwork net(0, 0, 5);
    for (int i = 0; i < 30; ++i)
        net.step();
    // b is already linked to 0xA1, so a well-formed datagram from session 0xC3 is refused for its
    // sender.
    const Bytes fromOtherPeer = datagramFrom(0xC3, nullptr, net.now);
    EXPECT_EQ(net.b.accept(fromOtherPeer.data(), fromOtherPeer.size(), net.now),
              DatagramVerdict::OtherSession);

    NetChannel formerB(0xB0, timeout);
    const Bytes toFormerB = datagramFrom(0xA1, &formerB, net.now);
    // This receiver has heard nobody yet, so the sender cannot be the reason for the refusal. Only
    // the addressed session, 0xB0 instead of 0xB3, is wrong.
    NetChannel freshB(0xB3, timeout);
    EXPECT_EQ(freshB.accept(toFormerB.data(), toFormerB.size(), net.now), DatagramVerdict::OtherSession)
        << "a datagram addressed to an earlier run of the receiver";
}

TEST(NetChannel, AnAcknowledgementOfUnsentMessagesIsMalformed) {
    NetChannel a(0xA1, timeout), b(0xB2, timeout);
    uint8_t out[Datagram::maxSize];
    ASSERT_TRUE(queueText(b, "one"));
    size_t size = b.writeDue(0, out, sizeof out);
    ASSERT_EQ(a.accept(out, size, 0), DatagramVerdict::Accepted);
    const uint8_t* bytes;
    size_t length;
    ASSERT_TRUE(a.nextMessage(bytes, length));
    size = a.writeDue(0.1, out, sizeof out);
    // Byte 20 is the low byte of the acknowledgement field, which takes bytes 17 to 20. The
    // datagram still decodes, so only b, which knows what it has sent, can refuse it.
    out[20] = 9; // a claims to have taken b's message 9; b sent only one
    EXPECT_EQ(b.accept(out, size, 0.1), DatagramVerdict::Malformed);
}

} // namespace
