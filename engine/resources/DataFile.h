#pragma once
// Reads a data file whole, so that parsers work on bytes in memory and never on an open file.
// Data files are outside input (a modder's folder may hold anything): only regular files are
// opened, without blocking (a FIFO, a device or a folder is refused at once), and a file larger
// than its kind's limit is refused, so that no data file can hang the game or fill its memory.
#include <cstddef>
#include <string>

namespace DataFile {

// The most one file of a kind may hold, in bytes; far above anything the game ships.
const size_t textLimit = size_t(1) << 20;   // property files, decorations, material libraries, quotes
const size_t modelLimit = size_t(32) << 20; // OBJ meshes, MD2 models, the font
const size_t imageLimit = size_t(64) << 20; // images

// Replaces contents with the file's bytes, unchanged. Returns false when the file is missing or
// unreadable (silently: callers decide whether that is worth a word), and also when it is not a
// regular file or holds more than limit bytes (then with a line on standard error naming it).
bool read(const char* path, size_t limit, std::string& contents);

} // namespace DataFile
