#pragma once
// Reads big-endian fields from a byte range that came from outside (a datagram). A read past the
// end yields 0 and marks the reader failed for good, so a decoder can read a whole record and
// check ok() once.
#include <cstddef>
#include <cstdint>

class ByteReader {
public:
    ByteReader(const uint8_t* bytes, size_t size) : bytes(bytes), size(size) {}

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    uint64_t u64();
    // The next `count` bytes in place, or nullptr (and failed) when fewer remain.
    const uint8_t* span(size_t count);

    bool ok() const { return !failed; }
    size_t remaining() const { return size - offset; }

private:
    bool take(size_t count); // true and advances when `count` bytes remain

    const uint8_t* bytes;
    size_t size;
    size_t offset = 0;
    bool failed = false;
};
