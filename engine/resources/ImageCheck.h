#pragma once
// Checks on image files and on the surfaces decoded from them, so that a hostile or broken image
// is refused before any pixel is decoded or touched (no huge allocations, no formats the upload
// cannot read).
#include <SDL.h>
#include <string>

namespace ImageCheck {

// Our own cap on a side, in pixels, below any GL limit: far above the game's 512.
const int maxSide = 4096;

// The size a BMP, PNG, GIF or TGA file claims in its header, read without decoding it, so that a
// short file cannot make the decoder allocate gigabytes. isTga: the file is named .tga (the one
// format without a signature). Returns false when the header is of none of these formats or
// too short to tell; the decoder then judges the file.
bool claimedSize(const std::string& bytes, bool isTga, int& width, int& height);

// Why a PNG file cannot be read whole: a chunk runs past the file's end, or the end chunk is
// missing. SDL_image's reader ignores a short read, so libpng would walk on through stale bytes
// (a 694-byte file whose chunk claimed 811 bytes never finished loading). Null when the chunks
// are whole, and for every other format.
const char* pngProblem(const std::string& bytes);

// Why an image of this size cannot be a texture, or null when it can. maxTextureSize is the GL's
// own limit (0 when unknown); the smaller of it and maxSide applies.
const char* sizeProblem(int width, int height, int maxTextureSize);

// Why a decoded surface cannot be converted and uploaded (no bytes a pixel, more than 4, a
// palette image without a usable palette, a bad size), or null when it can.
const char* surfaceProblem(const SDL_Surface* image, int maxTextureSize);

} // namespace ImageCheck
