#pragma once
// Reads a file the generator has just written, to check it as the game will read it.
#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> readBack(const std::string& path); // a missing file ends the generator
