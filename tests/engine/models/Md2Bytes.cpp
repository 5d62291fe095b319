/*
 * Turns a model description into the bytes of an MD2 file, and patches single numbers in bytes
 * already made. The header's offsets come from the same two functions that tests use to find a
 * record, so both follow the list sizes. Patching comes after file(), since a new call to file()
 * builds the bytes afresh from the description.
 */
#include "Md2Bytes.h"

#include <cstring>

namespace {

const size_t headerSize = 68, skinNameSize = 64;

// Writes the lowest byte first whatever the host's byte order; the unsigned cast gives negative
// values their two's complement bytes.
void appendInt32(std::string& out, int32_t value) {
    for (int i = 0; i < 4; ++i)
        out += char(uint32_t(value) >> (8 * i) & 0xFF);
}

void appendInt16(std::string& out, int16_t value) {
    out += char(uint16_t(value) & 0xFF);
    out += char(uint16_t(value) >> 8);
}

void appendFloat(std::string& out, float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendInt32(out, bits);
}

} // namespace

size_t Md2Bytes::triangleOffset() const {
    return headerSize + skinNameSize + 4 * texCoords.size();
}

size_t Md2Bytes::frameOffset() const {
    return triangleOffset() + 12 * triangles.size();
}

std::string Md2Bytes::file() const {
    const int32_t vertexCount = frames.empty() ? 0 : int32_t(frames[0].vertices.size());
    // Scale and translation take 12 bytes each and the name 16, hence 40; three vertices without
    // padding make 52.
    const int32_t frameSize = 40 + 4 * vertexCount + framePadding;
    std::string out = "IDP2";
    // Four identifier bytes and sixteen numbers make the 68 of headerSize. The order must match
    // the field offsets in Md2Bytes.
    for (int32_t field :
         {8, skinWidth, skinHeight, frameSize, 1, vertexCount, int32_t(texCoords.size()),
          int32_t(triangles.size()), 0, int32_t(frames.size()), int32_t(headerSize),
          int32_t(headerSize + skinNameSize), int32_t(triangleOffset()), int32_t(frameOffset()), 0, 0})
        appendInt32(out, field);
    std::string skinName = "skin.pcx";
    skinName.resize(skinNameSize, '\0');
    out += skinName;
    for (const auto& st : texCoords)
        for (int16_t value : st)
            appendInt16(out, value);
    for (const auto& triangle : triangles)
        for (int16_t index : triangle)
            appendInt16(out, index);
    for (const Md2FrameBytes& frame : frames) {
        for (float value : frame.scale)
            appendFloat(out, value);
        for (float value : frame.translation)
            appendFloat(out, value);
        std::string name = frame.name.substr(0, 16);
        name.resize(16, '\0');
        out += name;
        for (const auto& xyz : frame.vertices) {
            out.append(reinterpret_cast<const char*>(xyz.data()), 3);
            out += '\0'; // normal index, unused
        }
        // The filler is not zero, so a reader that ignores the frame size takes visibly wrong data
        // for the next frame.
        out.append(size_t(framePadding), '\x55');
    }
    return out;
}

// Overwrites in place without a bounds check: all four bytes must already exist.
void putInt32(std::string& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = char(uint32_t(value) >> (8 * i) & 0xFF);
}

void putInt16(std::string& bytes, size_t offset, int16_t value) {
    bytes[offset] = char(uint16_t(value) & 0xFF);
    bytes[offset + 1] = char(uint16_t(value) >> 8);
}

Md2Bytes triangleModel(const std::vector<std::string>& frameNames) {
    Md2Bytes model;
    model.texCoords = {{0, 0}, {128, 0}, {0, 64}};
    model.triangles = {{0, 1, 2, 0, 1, 2}};
    for (size_t i = 0; i < frameNames.size(); ++i) {
        // Frame 1 has x values 12, 52 and 12. The byte wraps from frame 128 on.
        const uint8_t shift = uint8_t(2 * i);
        model.frames.push_back(
            {frameNames[i],
             {1, 1, 1},
             {0, 0, 0},
             {{uint8_t(10 + shift), 0, 10}, {uint8_t(50 + shift), 0, 10}, {uint8_t(10 + shift), 0, 50}}});
    }
    return model;
}
