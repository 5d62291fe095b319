/*
 * Builds, checks and converts the frames exchanged with a relay: a type byte, then a body whose
 * layout depends on the type. The factories fill a RelayFrame without checking it;
 * encodeRelayFrame() checks the fields before writing, and decodeRelayFrame() applies the same
 * ranges while reading. A new frame type therefore needs a case in fieldsInRange(), writeBody()
 * and readBody() alike. Payloads are held as pointers, not copies, so the bytes must outlive the
 * frame.
 */
#include "game/net/RelayFrame.h"

#include "game/net/ByteReader.h"
#include "game/net/ByteWriter.h"

#include <cctype>
#include <cstring>

namespace {

bool isCodeCharacter(char c) {
    // strchr also finds the terminating zero, so without the first test '\0' would pass as a code
    // character.
    return c != '\0' && std::strchr(RelayFrame::codeAlphabet, c) != nullptr;
}

bool isCode(const char* code) {
    // A short code fails at its own terminator, so nothing past its end is read; the last test
    // turns away a longer one.
    for (size_t i = 0; i < RelayFrame::codeLength; ++i)
        if (!isCodeCharacter(code[i])) return false;
    return code[RelayFrame::codeLength] == '\0';
}

bool isSeat(int seat) { return seat == RelayFrame::HostSeat || seat == RelayFrame::GuestSeat; }

RelayFrame withCode(uint8_t type, const char* code) {
    RelayFrame frame;
    frame.type = type;
    // strncpy adds no terminator to a code of full length, so the last byte stays as RelayFrame's
    // defaults left it. A longer code is cut.
    std::strncpy(frame.code, code, RelayFrame::codeLength);
    return frame;
}

RelayFrame withSeat(uint8_t type, int seat) {
    RelayFrame frame;
    frame.type = type;
    frame.seat = uint8_t(seat);
    return frame;
}

RelayFrame withPayload(uint8_t type, int seat, const uint8_t* payload, size_t size) {
    RelayFrame frame = withSeat(type, seat);
    frame.payload = payload;
    frame.payloadSize = size;
    return frame;
}

void writeCode(const RelayFrame& f, ByteWriter& w) {
    // The code goes out without its terminator, at a fixed length; readCode() puts the terminator
    // back.
    w.bytes(reinterpret_cast<const uint8_t*>(f.code), RelayFrame::codeLength);
}

bool readCode(ByteReader& in, RelayFrame& f) {
    const uint8_t* code = in.span(RelayFrame::codeLength);
    if (!code) return false;
    std::memcpy(f.code, code, RelayFrame::codeLength);
    f.code[RelayFrame::codeLength] = '\0';
    return isCode(f.code);
}

bool payloadInRange(const RelayFrame& f) {
    return f.payloadSize >= 1 && f.payloadSize <= RelayFrame::maxPayload;
}

bool fieldsInRange(const RelayFrame& f) {
    switch (f.type) {
    case RelayFrame::Join:
    case RelayFrame::Watch:
        return isCode(f.code);
    case RelayFrame::Welcome:
        return f.role <= RelayFrame::Spectator && isCode(f.code);
    case RelayFrame::Joined:
    case RelayFrame::Left:
        return isSeat(f.seat);
    case RelayFrame::Refused:
        // Reason 0 has a name in the table but is refused here and in readBody().
        return f.reason >= 1 && f.reason < RelayFrame::reasonCount;
    case RelayFrame::Send:
        return payloadInRange(f);
    case RelayFrame::Relayed:
        return isSeat(f.seat) && payloadInRange(f);
    case RelayFrame::Host:
    // The protocol number is not judged here, so a frame with another version still encodes and
    // decodes.
    case RelayFrame::Live:
        return true;
    default:
        return false;
    }
}

void writeBody(const RelayFrame& f, ByteWriter& w) {
    switch (f.type) {
    case RelayFrame::Host:
        w.u8(f.protocol);
        break;
    case RelayFrame::Join:
    case RelayFrame::Watch:
        w.u8(f.protocol);
        writeCode(f, w);
        break;
    case RelayFrame::Send:
        // No length is written: the payload runs to the end of the frame, so it must be the last
        // field.
        w.bytes(f.payload, f.payloadSize);
        break;
    case RelayFrame::Welcome:
        w.u8(f.role);
        writeCode(f, w);
        break;
    case RelayFrame::Joined:
    case RelayFrame::Left:
        w.u8(f.seat);
        break;
    case RelayFrame::Refused:
        w.u8(f.reason);
        break;
    case RelayFrame::Relayed:
        w.u8(f.seat);
        w.bytes(f.payload, f.payloadSize);
        break;
    default: // Live has no body
        break;
    }
}

// The rest of the bytes as the payload; false when there are none (or too many).
bool readPayload(ByteReader& in, RelayFrame& f) {
    f.payloadSize = in.remaining();
    f.payload = in.span(f.payloadSize);
    return payloadInRange(f);
}

// Reads the body of frame type f.type; false when a field is out of range or the type is unknown.
bool readBody(ByteReader& in, RelayFrame& f) {
    switch (f.type) {
    case RelayFrame::Host:
        f.protocol = in.u8();
        // Nothing is checked here; a missing protocol byte is left to in.ok() in
        // decodeRelayFrame().
        return true;
    case RelayFrame::Join:
    case RelayFrame::Watch:
        f.protocol = in.u8();
        return readCode(in, f);
    case RelayFrame::Send:
        return readPayload(in, f);
    case RelayFrame::Welcome:
        f.role = in.u8();
        return readCode(in, f) && f.role <= RelayFrame::Spectator;
    case RelayFrame::Joined:
    case RelayFrame::Left:
        f.seat = in.u8();
        return isSeat(f.seat);
    case RelayFrame::Refused:
        f.reason = in.u8();
        return f.reason >= 1 && f.reason < RelayFrame::reasonCount;
    case RelayFrame::Relayed:
        f.seat = in.u8();
        // The seat must be read first, since readPayload() takes all the bytes that remain.
        return isSeat(f.seat) && readPayload(in, f);
    case RelayFrame::Live:
        return true;
    default:
        return false;
    }
}

// Indexed by the reason number, so the order here must follow the reason values.
const char* const reasonNames[RelayFrame::reasonCount] = {
    "none",          "malformed frame",     "frame too large",  "too fast",           "unknown room",
    "room full",     "relay full",          "too many connections from this address",
    "too many codes tried",                 "handshake timeout", "idle timeout",      "room ended",
    "history full",  "wrong protocol version", "slow reader",    "not in a room",      "already in a room",
    "relay stopping", "spectator sent",
};

} // namespace

// A default RelayFrame is already the host frame, so changing the struct's default type would
// break this. The other factories rely on the defaults too: withCode() leaves the protocol as it
// is.
RelayFrame RelayFrame::host() { return RelayFrame(); }
RelayFrame RelayFrame::join(const char* code) { return withCode(Join, code); }
RelayFrame RelayFrame::watch(const char* code) { return withCode(Watch, code); }
// Seat 0 is only a filler, as writeBody() writes no seat for Send.
RelayFrame RelayFrame::send(const uint8_t* payload, size_t size) { return withPayload(Send, 0, payload, size); }

RelayFrame RelayFrame::welcome(int role, const char* code) {
    RelayFrame frame = withCode(Welcome, code);
    frame.role = uint8_t(role);
    return frame;
}

RelayFrame RelayFrame::joined(int seat) { return withSeat(Joined, seat); }
RelayFrame RelayFrame::left(int seat) { return withSeat(Left, seat); }

RelayFrame RelayFrame::refused(int reason) {
    RelayFrame frame;
    frame.type = Refused;
    frame.reason = uint8_t(reason);
    return frame;
}

RelayFrame RelayFrame::relayed(int seat, const uint8_t* payload, size_t size) {
    return withPayload(Relayed, seat, payload, size);
}

RelayFrame RelayFrame::live() {
    RelayFrame frame;
    frame.type = Live;
    return frame;
}

bool RelayFrame::normalizeCode(const char* text, char out[codeLength + 1]) {
    // On a wrong length out is left untouched; on a bad character it has already been overwritten,
    // so use it only after true.
    if (std::strlen(text) != codeLength) return false;
    for (size_t i = 0; i < codeLength; ++i)
        out[i] = char(std::toupper(static_cast<unsigned char>(text[i])));
    out[codeLength] = '\0';
    return isCode(out);
}

const char* RelayFrame::reasonName(int reason) {
    return reason >= 0 && reason < reasonCount ? reasonNames[reason] : "unknown reason";
}

size_t encodeRelayFrame(const RelayFrame& frame, uint8_t* out, size_t capacity) {
    if (!fieldsInRange(frame)) return 0;
    ByteWriter w(out, capacity);
    w.u8(frame.type);
    writeBody(frame, w);
    // On 0 the buffer may already hold part of a frame. A 3-byte payload makes 4 bytes as Send and
    // 5 as Relayed, which adds the seat.
    return w.ok() ? w.size() : 0;
}

bool decodeRelayFrame(const uint8_t* bytes, size_t size, RelayFrame& out) {
    // Cleared first, so no field of an earlier frame survives in a reused one.
    out = RelayFrame();
    ByteReader in(bytes, size);
    out.type = in.u8();
    // Leftover bytes make a frame invalid: Joined is exactly 2 bytes, and a third one fails it.
    // After false, out may be partly filled.
    return readBody(in, out) && in.ok() && in.remaining() == 0;
}
