/*
 * Keeps both directions of the stream in step. Outgoing messages wait in the slot ring from
 * queue() until an acknowledgement passes them, and writeDue packs them from the oldest on.
 * Incoming datagrams pass through accept(), which checks them before it changes the stream's
 * state, and nextMessage() then hands out the messages that continue the sequence. The number
 * handed out last goes back as the acknowledgement, so messages the caller has not fetched are
 * repeated by the peer.
 */
#include "game/net/NetChannel.h"

#include <cstring>

namespace {
const uint32_t replayWindow = 64; // datagram numbers remembered below the newest
}

NetChannel::NetChannel(uint32_t session, double silenceTimeout)
    : ownSession(session), silenceTimeout(silenceTimeout),
      slots(size_t(queueCapacity) * Datagram::maxMessageSize), slotSize(queueCapacity) {}

// Numbers 256 apart share a slot: message 257 reuses that of message 1. queue() refuses a message
// while 256 are unacknowledged, so a waiting one is not overwritten.
uint8_t* NetChannel::slot(uint32_t number) {
    return slots.data() + size_t(number % queueCapacity) * Datagram::maxMessageSize;
}

bool NetChannel::queue(const uint8_t* bytes, size_t size) {
    if (lost || size == 0 || size > Datagram::maxMessageSize || unacknowledged() >= queueCapacity)
        return false;
    std::memcpy(slot(nextNumber), bytes, size);
    slotSize[nextNumber % queueCapacity] = uint16_t(size);
    ++nextNumber;
    newSinceSend = true;
    return true;
}

LinkState NetChannel::state(double now) const {
    if (lost) return LinkState::Lost;
    // The silence timeout does not run before the peer's first datagram, so waiting for it has no
    // limit here.
    if (peerSession == 0) return LinkState::Waiting;
    if (now - lastHeard > silenceTimeout) return LinkState::Lost;
    return peerHearsUs ? LinkState::Connected : LinkState::Waiting;
}

bool NetChannel::fromOtherRun(const Datagram& d) const {
    // A session of 0 means not known yet, and neither comparison applies then.
    const bool otherPeer = peerSession != 0 && d.session != peerSession;
    const bool toOtherUs = d.peerSession != 0 && d.peerSession != ownSession;
    return otherPeer || toOtherUs;
}

// With newest 10, number 8 is 2 behind and bit 1 tells whether it was taken. Numbers more than 64
// behind have no bit left and count as reordered.
DatagramVerdict NetChannel::orderVerdict(uint32_t number) const {
    if (peerSession == 0 || number > newestNumber) return DatagramVerdict::Accepted;
    if (number == newestNumber) return DatagramVerdict::Replayed;
    const uint32_t behind = newestNumber - number;
    if (behind <= replayWindow && (takenBefore >> (behind - 1) & 1)) return DatagramVerdict::Replayed;
    return DatagramVerdict::Reordered;
}

// Needs a number above newestNumber, as orderVerdict ensures. Going from 10 to 13 shifts the bits
// by 3 and sets bit 2 for 10. A step of 64 leaves only the old newest in bit 63; shifting a 64-bit
// value by 64 would be undefined, hence the separate cases.
void NetChannel::markTaken(uint32_t number) {
    if (peerSession == 0) {
        takenBefore = 0;
    } else {
        const uint32_t step = number - newestNumber;
        const uint64_t shifted = step >= replayWindow ? 0 : takenBefore << step;
        takenBefore = step > replayWindow ? 0 : shifted | uint64_t(1) << (step - 1);
    }
    newestNumber = number;
}

void NetChannel::takeAck(uint32_t ack) {
    // An older acknowledgement must not move the start of the queue back.
    if (ack >= firstUnacknowledged) firstUnacknowledged = ack + 1;
}

DatagramVerdict NetChannel::accept(const uint8_t* bytes, size_t size, double now) {
    if (state(now) == LinkState::Lost) {
        // Makes a loss by timeout final; otherwise this late datagram could revive the link.
        lost = true;
        return DatagramVerdict::AfterLoss;
    }
    if (size > Datagram::maxSize) return DatagramVerdict::Oversized;
    // Decoding goes into the spare buffer because incoming still points into the current one,
    // which must survive if this datagram is refused.
    uint8_t* buffer = buffers[1 - current];
    std::memcpy(buffer, bytes, size);
    Datagram d;
    const DatagramVerdict verdict = decodeDatagram(buffer, size, d);
    if (verdict != DatagramVerdict::Accepted) return verdict;
    if (d.session == ownSession) return DatagramVerdict::LoopedBack;
    if (fromOtherRun(d)) return DatagramVerdict::OtherSession;
    const DatagramVerdict order = orderVerdict(d.number);
    if (order != DatagramVerdict::Accepted) return order;
    if (d.ack >= nextNumber) return DatagramVerdict::Malformed; // acknowledges what we never sent

    // Must come before peerSession is set, because markTaken recognises the first datagram by its
    // being 0.
    markTaken(d.number);
    peerSession = d.session;
    peerHearsUs = d.peerSession == ownSession;
    lastHeard = now;
    takeAck(d.ack);
    if (d.flags & Datagram::flagLeaving) lost = peerSaidLeaving = true;
    current = 1 - current;
    incoming = d;
    nextIndex = 0;
    return DatagramVerdict::Accepted;
}

bool NetChannel::nextMessage(const uint8_t*& bytes, size_t& size) {
    while (nextIndex < incoming.count) {
        const uint32_t number = incoming.first + uint32_t(nextIndex);
        const int index = nextIndex++;
        // The peer repeats messages until acknowledged: with delivered at 5, a datagram carrying 4
        // to 7 skips 4 and 5 and hands out 6, then 7.
        if (number <= delivered) continue;
        if (number != delivered + 1) break; // a gap: the sender repeats from its oldest anyway
        delivered = number;
        deliveredSinceSend = true;
        bytes = incoming.message[index];
        size = incoming.messageSize[index];
        return true;
    }
    nextIndex = incoming.count;
    return false;
}

Datagram NetChannel::header(uint8_t flags) {
    Datagram d;
    d.flags = flags;
    d.session = ownSession;
    d.peerSession = peerSession;
    d.number = ++datagramsSent;
    d.ack = delivered;
    return d;
}

size_t NetChannel::writeDue(double now, uint8_t* out, size_t capacity) {
    if (state(now) == LinkState::Lost) return 0;
    const double sinceSend = now - lastSend;
    const bool repeat = unacknowledged() > 0 && sinceSend >= resendInterval;
    const bool due =
        !sentAny || newSinceSend || deliveredSinceSend || repeat || sinceSend >= keepAliveInterval;
    if (!due) return 0;
    Datagram d = header(0);
    d.first = firstUnacknowledged;
    for (uint32_t n = firstUnacknowledged; n < nextNumber; ++n) {
        // Stops at the first message that does not fit, since the wire gives only the first number
        // and the rest must follow without gaps.
        if (!d.add(slot(n), slotSize[n % queueCapacity])) break;
    }
    if (d.count == 0) d.first = 0;
    sentAny = true;
    newSinceSend = deliveredSinceSend = false;
    lastSend = now;
    return encodeDatagram(d, out, capacity);
}

// Carries the last acknowledgement but no queued messages. With lost set, writeDue sends nothing
// afterwards.
size_t NetChannel::writeLeaving(uint8_t* out, size_t capacity) {
    lost = true;
    return encodeDatagram(header(Datagram::flagLeaving), out, capacity);
}
