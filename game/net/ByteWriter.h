#pragma once
// Writes big-endian fields into a caller's buffer of fixed capacity. A write that does not fit
// writes nothing and marks the writer failed for good; size() is what was written.
#include <cstddef>
#include <cstdint>

class ByteWriter {
public:
    ByteWriter(uint8_t* out, size_t capacity) : out(out), capacity(capacity) {}

    void u8(uint8_t value);
    void u16(uint16_t value);
    void u32(uint32_t value);
    void u64(uint64_t value);
    void bytes(const uint8_t* data, size_t count);

    bool ok() const { return !failed; }
    size_t size() const { return offset; }

private:
    uint8_t* room(size_t count); // where `count` bytes go, or nullptr (and failed)

    uint8_t* out;
    size_t capacity;
    size_t offset = 0;
    bool failed = false;
};
