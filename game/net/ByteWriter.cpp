/*
 * Stores fields high byte first in space handed out by room, the one place that checks capacity
 * and advances offset.
 */
#include "game/net/ByteWriter.h"

#include <cstring>

uint8_t* ByteWriter::room(size_t count) {
    if (failed || count > capacity - offset) {
        failed = true;
        return nullptr;
    }
    offset += count;
    return out + offset - count;
}

void ByteWriter::u8(uint8_t value) {
    if (uint8_t* p = room(1)) p[0] = value;
}

void ByteWriter::u16(uint16_t value) {
    if (uint8_t* p = room(2)) {
        // 0x1234 is stored as 0x12, then 0x34.
        p[0] = uint8_t(value >> 8);
        p[1] = uint8_t(value);
    }
}

void ByteWriter::u32(uint32_t value) {
    u16(uint16_t(value >> 16));
    u16(uint16_t(value));
}

void ByteWriter::u64(uint64_t value) {
    u32(uint32_t(value >> 32));
    u32(uint32_t(value));
}

void ByteWriter::bytes(const uint8_t* data, size_t count) {
    if (uint8_t* p = room(count)) {
        // An empty range may come with a null pointer, which memcpy must not be given.
        if (count) std::memcpy(p, data, count);
    }
}
