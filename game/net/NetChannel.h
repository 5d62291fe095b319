#pragma once
// The reliable, ordered message stream between two runs of the game over datagrams that may be
// lost, repeated or reordered (docs/network.md). Every datagram repeats every message the peer
// has not yet acknowledged, so a lost datagram costs nothing but its own time. No sockets here:
// the caller hands in the datagrams that arrived and sends the ones this writes, with the time
// in seconds, so the rules can be tested without a network or a clock.
#include "game/net/Datagram.h"
#include "game/net/LinkState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class NetChannel {
public:
    static constexpr int queueCapacity = 256;        // messages sent and not yet acknowledged
    static constexpr double resendInterval = 0.05;   // seconds between repeats of unacknowledged messages
    static constexpr double keepAliveInterval = 0.1; // seconds between datagrams when there is nothing to say

    // session: this run's random, non-zero number. silenceTimeout: seconds without a datagram
    // from a peer once heard, after which the link is lost.
    NetChannel(uint32_t session, double silenceTimeout);

    // Queues a message (1..Datagram::maxMessageSize bytes) for delivery in order, exactly once.
    // False when it is empty, too long, the queue is full or the link is lost.
    bool queue(const uint8_t* bytes, size_t size);
    int unacknowledged() const { return int(nextNumber - firstUnacknowledged); }

    // Takes a datagram that arrived from the peer's address at `now`. Accepted, or the reason it
    // was ignored (the state then is as before, but for a loss noticed by the timeout).
    DatagramVerdict accept(const uint8_t* bytes, size_t size, double now);
    // The next message of the peer's stream from the datagrams accepted so far, in order; false
    // when none is waiting. The bytes stay valid until the next accept().
    bool nextMessage(const uint8_t*& bytes, size_t& size);

    // Writes the datagram due at `now` (new messages or acknowledgements, a repeat, a keep-alive)
    // into out; its size, or 0 when none is due or the link is lost.
    size_t writeDue(double now, uint8_t* out, size_t capacity);
    // Writes the datagram that tells the peer we leave; the link is lost from then on.
    size_t writeLeaving(uint8_t* out, size_t capacity);

    LinkState state(double now) const;
    bool peerLeft() const { return peerSaidLeaving; } // the peer sent its leaving datagram
    uint32_t session() const { return ownSession; }

private:
    bool fromOtherRun(const Datagram& d) const;
    DatagramVerdict orderVerdict(uint32_t number) const;
    void markTaken(uint32_t number);
    void takeAck(uint32_t ack);
    Datagram header(uint8_t flags);
    uint8_t* slot(uint32_t number); // where message `number` waits

    uint32_t ownSession;
    double silenceTimeout;

    // Outgoing: messages firstUnacknowledged..nextNumber-1 wait in a ring of fixed slots.
    std::vector<uint8_t> slots;
    std::vector<uint16_t> slotSize;
    uint32_t firstUnacknowledged = 1;
    uint32_t nextNumber = 1;
    uint32_t datagramsSent = 0;
    double lastSend = 0;
    bool sentAny = false;
    bool newSinceSend = false;

    // Incoming: the peer's run, the newest datagram number and which of the 64 before it came.
    uint32_t peerSession = 0;
    bool peerHearsUs = false;
    double lastHeard = 0;
    uint32_t newestNumber = 0;
    uint64_t takenBefore = 0; // bit i: datagram newestNumber - 1 - i was taken
    uint32_t delivered = 0;   // the last message of the peer handed out
    bool deliveredSinceSend = false;
    bool lost = false;
    bool peerSaidLeaving = false;

    // The accepted datagram whose messages are being handed out, and a buffer for the next.
    uint8_t buffers[2][Datagram::maxSize] = {};
    int current = 0;
    Datagram incoming;
    int nextIndex = 0;
};
