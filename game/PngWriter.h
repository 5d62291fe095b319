#pragma once
// Writes 8-bit RGB pictures as PNG files (one zlib-compressed image data chunk, "up" filter).
#include <string>

class PngWriter {
public:
    // rgb holds height rows of width pixels, top row first, 3 bytes each. Returns false and
    // fills `error` (a short reason) when the file cannot be written.
    static bool write(const std::string& path, int width, int height, const unsigned char* rgb,
                      std::string& error);
};
