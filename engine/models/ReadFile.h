#pragma once
// Reads a whole file into memory, so the model parsers work on bytes and never on an open file.
#include <string>

// Replaces contents with the file's bytes (binary, unchanged); false when it cannot be opened or read.
bool readFile(const char* path, std::string& contents);
