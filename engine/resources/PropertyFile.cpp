#include "engine/resources/PropertyFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int lineBufferSize = 512;
const char* const delimiters = " =\t";

// Keys and values longer than 255 characters are cut to 255.
std::string token(const char* text) { return std::string(text, strnlen(text, PropertyFile::valueSize - 1)); }

} // namespace

PropertyFile::PropertyFile(const char* path) {
    FILE* file = std::fopen(path, "rt");
    if (!file) {
        status = PropertyCannotOpen;
        return;
    }
    readLines(file);
    std::fclose(file);
}

void PropertyFile::readLines(FILE* file) {
    char line[lineBufferSize];
    while (std::fgets(line, sizeof line, file)) {
        if (std::strcmp(line, "\n") == 0 || std::strcmp(line, "\r\n") == 0) continue;
        if (line[0] == '/' || line[0] == '#') continue;
        line[std::strcspn(line, "\r\n")] = '\0';
        char* saved = nullptr;
        char* key = strtok_r(line, delimiters, &saved);
        char* value = key ? strtok_r(nullptr, delimiters, &saved) : nullptr;
        if (!value) {
            status = PropertyMalformedLine;
            return;
        }
        entries.emplace(token(key), token(value));
    }
}

int PropertyFile::takeStatus() {
    int taken = status;
    status = PropertyOk;
    return taken;
}

void PropertyFile::getString(const char* key, char* out) const {
    auto found = entries.find(key);
    if (found == entries.end()) {
        out[0] = '\0';
        return;
    }
    std::strncpy(out, found->second.c_str(), valueSize);
}

int PropertyFile::getInt(const char* key) const {
    char value[260];
    getString(key, value);
    return std::atoi(value);
}

double PropertyFile::getFloat(const char* key) const {
    char value[260];
    getString(key, value);
    return std::atof(value);
}
