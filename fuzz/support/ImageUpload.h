#pragma once
// One fuzz input through the game's texture path: written as an image file with the given
// extension, loaded, converted and uploaded by a Texture, then the GL texture deleted again so
// that a long run does not fill the driver's memory. Every input gets a file name of its own,
// since the texture cache answers a path it has seen without reading the file again.
#include <cstddef>
#include <cstdint>

class ImageUpload {
public:
    // Needs a current GL context (HiddenWindow).
    static void run(const uint8_t* data, size_t size, const char* extension);
};
