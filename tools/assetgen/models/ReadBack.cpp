/*
 * Reads a whole file as raw bytes, in binary mode so that no line ending is translated.
 */
#include "models/ReadBack.h"

#include "common/Files.h"

#include <fstream>
#include <iterator>

std::vector<uint8_t> readBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read back " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
