#pragma once
// File helpers for the generator. Every failure is fatal: a message naming the file, exit 1.
#include <cstdint>
#include <string>
#include <vector>

void makeDirs(const std::string& path); // like mkdir -p
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void writeText(const std::string& path, const std::string& text);
[[noreturn]] void fail(const std::string& message); // prints "assetgen: message", exits 1

// A number for a text data file: fixed notation (atof reads it), at most maxDecimals decimals,
// trailing zeros dropped: 0.00002 stays 0.00002, 2.50 becomes 2.5, 3.0 becomes 3.
std::string decimal(double v, int maxDecimals = 6);

// Little-endian appenders for binary formats.
void putU8(std::vector<uint8_t>& out, uint8_t v);
void putU16(std::vector<uint8_t>& out, uint16_t v);
void putU32(std::vector<uint8_t>& out, uint32_t v);
void putI16(std::vector<uint8_t>& out, int16_t v);
void putI32(std::vector<uint8_t>& out, int32_t v);
void putF32(std::vector<uint8_t>& out, float v);
