#pragma once
// Data files name their paths in any letter case (they were written for a case-insensitive
// file system). This finds the file as written, or else by matching each path component
// without regard to case.
#include <cstddef>

// Writes the path to open into out (outSize bytes) and returns true when a file was found.
bool findFileIgnoringCase(const char* path, char* out, size_t outSize);
