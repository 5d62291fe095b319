/*
 * Turns a Datagram into wire bytes and back. A sender fills the header fields, appends messages
 * with add() and hands the result to encodeDatagram; decodeDatagram reads the same field order and
 * returns at the first check that fails. The struct holds only pointers to message bytes, so the
 * buffer behind them has to outlive its use.
 */
#include "game/net/Datagram.h"

#include "game/net/ByteReader.h"
#include "game/net/ByteWriter.h"

namespace {

const uint8_t magic[3] = {'Z', 'P', 'N'};
const size_t messageLengthSize = 2;

bool readHeader(ByteReader& in, Datagram& out) {
    out.flags = in.u8();
    out.session = in.u32();
    out.peerSession = in.u32();
    out.number = in.u32();
    out.ack = in.u32();
    out.first = in.u32();
    out.count = in.u8();
    return in.ok();
}

// first + count has to stay within 32 bits, so that numbering the carried messages cannot wrap:
// with count 2, first may be at most UINT32_MAX - 2. Without messages, first is not checked.
bool headerInRange(const Datagram& d) {
    const bool knownFlags = (d.flags & ~Datagram::flagLeaving) == 0;
    const bool numbersFit = d.count == 0 || (d.first != 0 && d.first <= UINT32_MAX - uint32_t(d.count));
    return knownFlags && d.session != 0 && d.number != 0 && d.count <= Datagram::maxMessages && numbersFit;
}

} // namespace

const char* verdictName(DatagramVerdict verdict) {
    // Indexed by the enum's value, so the order here must follow DatagramVerdict exactly.
    static const char* const names[datagramVerdictCount] = {
        "accepted",  "wrong sender",  "oversized", "truncated", "garbage",     "other version",
        "malformed", "other session", "replayed",  "reordered", "looped back", "after loss",
    };
    const int index = int(verdict);
    return index >= 0 && index < datagramVerdictCount ? names[index] : "unknown";
}

size_t Datagram::encodedSize() const {
    size_t size = headerSize;
    for (int i = 0; i < count; ++i)
        size += messageLengthSize + messageSize[i];
    return size;
}

bool Datagram::add(const uint8_t* bytes, size_t size) {
    if (count >= maxMessages || size == 0 || size > maxMessageSize) return false;
    // Each message costs its two length bytes too: after one of 1024 bytes the size is 26 + 2 +
    // 1024 = 1052, which leaves room for one more of at most 346.
    if (encodedSize() + messageLengthSize + size > maxSize) return false;
    message[count] = bytes;
    messageSize[count] = uint16_t(size);
    ++count;
    return true;
}

size_t encodeDatagram(const Datagram& d, uint8_t* out, size_t capacity) {
    ByteWriter w(out, capacity);
    w.bytes(magic, sizeof magic);
    w.u8(Datagram::version);
    w.u8(d.flags);
    w.u32(d.session);
    w.u32(d.peerSession);
    w.u32(d.number);
    w.u32(d.ack);
    w.u32(d.first);
    w.u8(uint8_t(d.count));
    for (int i = 0; i < d.count; ++i) {
        w.u16(d.messageSize[i]);
        w.bytes(d.message[i], d.messageSize[i]);
    }
    return w.ok() ? w.size() : 0;
}

DatagramVerdict decodeDatagram(const uint8_t* bytes, size_t size, Datagram& out) {
    if (size > Datagram::maxSize) return DatagramVerdict::Oversized;
    ByteReader in(bytes, size);
    const uint8_t* start = in.span(sizeof magic);
    if (!start) return DatagramVerdict::Truncated;
    if (start[0] != magic[0] || start[1] != magic[1] || start[2] != magic[2]) return DatagramVerdict::Garbage;
    const uint8_t version = in.u8();
    if (!in.ok()) return DatagramVerdict::Truncated;
    if (version != Datagram::version) return DatagramVerdict::OtherVersion;
    if (!readHeader(in, out)) return DatagramVerdict::Truncated;
    if (!headerInRange(out)) return DatagramVerdict::Malformed;
    for (int i = 0; i < out.count; ++i) {
        const uint16_t length = in.u16();
        // in.ok() is asked first so that a length field cut off by the end counts as Truncated,
        // not Malformed.
        if (in.ok() && (length == 0 || length > Datagram::maxMessageSize)) return DatagramVerdict::Malformed;
        out.message[i] = in.span(length);
        out.messageSize[i] = length;
        if (!in.ok()) return DatagramVerdict::Truncated;
    }
    // Bytes left over after the last message make the whole datagram malformed.
    return in.remaining() == 0 ? DatagramVerdict::Accepted : DatagramVerdict::Malformed;
}
