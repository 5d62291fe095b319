#pragma once
// Small image files written byte by byte, so tests know exactly what each file holds.
// Pixels are given top row first, RGBA, 4 bytes each.
#include <cstdint>
#include <string>
#include <vector>

std::string pngFile(int width, int height, const std::vector<uint8_t>& rgba, bool withAlpha);
std::string tgaFile(int width, int height, const std::vector<uint8_t>& rgba, bool withAlpha);
std::string bmpFile(int width, int height, const std::vector<uint8_t>& rgba); // 24-bit
// An uncompressed TGA header alone: image type 1 (colour-mapped), 2 (true colour) or 3
// (greyscale), rows stored top row first; the caller appends the colour map and the pixels.
std::string tgaHeaderFor(int type, int width, int height, int bitsPerPixel, int mapLength, int mapBits);
// A BMP with a 40-byte header holding exactly these fields (any of them nonsense), then data.
std::string bmpFileWith(int width, int height, int bitsPerPixel, int compression, uint32_t colours,
                        const std::string& data);
// An 8-bit palette BMP: every pixel is palette entry index[i].
std::string paletteBmpFile(int width, int height, const std::vector<uint8_t>& paletteRgb,
                           const std::vector<uint8_t>& index);
