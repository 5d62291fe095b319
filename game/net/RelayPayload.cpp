/*
 * Reads and writes a run of messages, each behind a big-endian length. Reading walks an offset
 * through bytes it does not own and returns pointers into them, while writing copies whole
 * entries.
 */
#include "game/net/RelayPayload.h"

#include <cstring>

RelayPayload::RelayPayload(const uint8_t* bytes, size_t size, size_t maxMessage)
    : bytes(bytes), size(size), maxMessage(maxMessage) {}

RelayPayload::Next RelayPayload::next(const uint8_t*& message, size_t& messageSize) {
    if (broken) return Next::Broken;
    if (offset == size) return Next::End;
    if (size - offset < lengthSize) {
        broken = true;
        return Next::Broken;
    }
    const size_t length = size_t(bytes[offset]) << 8 | bytes[offset + 1];
    // The subtraction cannot wrap, since the length bytes were found present above.
    if (length == 0 || length > maxMessage || length > size - offset - lengthSize) {
        broken = true;
        return Next::Broken;
    }
    message = bytes + offset + lengthSize;
    messageSize = length;
    offset += lengthSize + length;
    return Next::Message;
}

bool RelayPayload::append(const uint8_t* message, size_t size, uint8_t* out, size_t capacity, size_t& used) {
    if (size == 0 || size > 0xffff || used > capacity || capacity - used < lengthSize + size) return false;
    // 300 is written as bytes 1 and 44, and used grows by 302.
    out[used] = uint8_t(size >> 8);
    out[used + 1] = uint8_t(size);
    std::memcpy(out + used + lengthSize, message, size);
    used += lengthSize + size;
    return true;
}
