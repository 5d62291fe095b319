/*
 * Reads in chunks until none comes, then asks whether an error ended it; contents may then hold a
 * partial file.
 */
#include "engine/models/ReadFile.h"

#include <cstdio>

bool readFile(const char* path, std::string& contents) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    contents.clear();
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        contents.append(chunk, got);
    const bool complete = !std::ferror(file);
    std::fclose(file);
    return complete;
}
