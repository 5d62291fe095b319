#pragma once
// The duel's messages in one relayed payload (docs/online.md, "Payloads"): each after a 2-byte
// big-endian length. Writing fills a payload up to a size; reading takes the bytes from the
// relay and checks each length, so that a payload that does not hold whole messages of
// 1..maxMessage bytes is broken as a whole.
#include <cstddef>
#include <cstdint>

class RelayPayload {
public:
    static constexpr size_t lengthSize = 2;

    // Reading: a payload from the relay; its bytes must outlive the reader.
    RelayPayload(const uint8_t* bytes, size_t size, size_t maxMessage);
    enum class Next { Message, End, Broken };
    // The next message, or End once all are taken, or Broken (from then on) when a length is 0,
    // above maxMessage, or runs past the payload's end.
    Next next(const uint8_t*& message, size_t& messageSize);

    // Writing: appends a message after its length at out[used]; false when it does not fit
    // within capacity (nothing written).
    static bool append(const uint8_t* message, size_t size, uint8_t* out, size_t capacity, size_t& used);

private:
    const uint8_t* bytes;
    size_t size;
    size_t maxMessage;
    size_t offset = 0;
    bool broken = false;
};
