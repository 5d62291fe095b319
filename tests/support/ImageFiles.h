#pragma once
// Small image files written byte by byte, so tests know exactly what each file holds.
// Pixels are given top row first, RGBA, 4 bytes each.
#include <cstdint>
#include <string>
#include <vector>

std::string pngFile(int width, int height, const std::vector<uint8_t>& rgba, bool withAlpha);
std::string tgaFile(int width, int height, const std::vector<uint8_t>& rgba, bool withAlpha);
std::string bmpFile(int width, int height, const std::vector<uint8_t>& rgba); // 24-bit
// An 8-bit palette BMP: every pixel is palette entry index[i].
std::string paletteBmpFile(int width, int height, const std::vector<uint8_t>& paletteRgb,
                           const std::vector<uint8_t>& index);
