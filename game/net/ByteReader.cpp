/*
 * Moves an offset through the byte range; each read goes through take, which alone checks bounds
 * and sets failed.
 */
#include "game/net/ByteReader.h"

bool ByteReader::take(size_t count) {
    // offset never passes size, so the subtraction cannot wrap, whereas offset + count could.
    if (failed || count > size - offset) {
        failed = true;
        return false;
    }
    offset += count;
    return true;
}

uint8_t ByteReader::u8() {
    return take(1) ? bytes[offset - 1] : 0;
}

uint16_t ByteReader::u16() {
    if (!take(2)) return 0;
    const uint8_t* p = bytes + offset - 2;
    return uint16_t(p[0] << 8 | p[1]);
}

uint32_t ByteReader::u32() {
    const uint32_t high = u16();
    return high << 16 | u16();
}

uint64_t ByteReader::u64() {
    const uint64_t high = u32();
    return high << 32 | u32();
}

const uint8_t* ByteReader::span(size_t count) {
    return take(count) ? bytes + offset - count : nullptr;
}
