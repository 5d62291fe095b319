#pragma once
// MD2 model files written byte by byte, so each test knows exactly what the loader reads.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Md2FrameBytes {
    std::string name;
    std::array<float, 3> scale = {1, 1, 1};
    std::array<float, 3> translation = {0, 0, 0};
    std::vector<std::array<uint8_t, 3>> vertices; // stored x, y, z bytes
};

struct Md2Bytes {
    // Byte offsets of header fields that tests change.
    static const size_t versionField = 4, frameSizeField = 16, vertexCountField = 24, texCoordCountField = 28,
                        triangleCountField = 32, frameCountField = 40, skinOffsetField = 44,
                        texCoordOffsetField = 48, triangleOffsetField = 52, frameOffsetField = 56;

    int32_t skinWidth = 256, skinHeight = 128;
    int32_t framePadding = 0;                      // extra bytes at the end of every frame record
    std::vector<std::array<int16_t, 2>> texCoords; // s, t in skin pixels
    std::vector<std::array<int16_t, 6>> triangles; // three vertex, then three texture coordinate indices
    std::vector<Md2FrameBytes> frames;             // all with the same vertex count

    // Header, one skin name, texture coordinates, triangles, frames, in that order.
    std::string file() const;
    size_t triangleOffset() const;
    size_t frameOffset() const;
};

void putInt32(std::string& bytes, size_t offset, int32_t value);
void putInt16(std::string& bytes, size_t offset, int16_t value);

// A valid model of one triangle over three vertices, one frame per name; frame i has its
// vertices moved by 2 * i along the file's x axis.
Md2Bytes triangleModel(const std::vector<std::string>& frameNames);
