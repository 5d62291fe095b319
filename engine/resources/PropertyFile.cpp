#include "engine/resources/PropertyFile.h"

#include "engine/resources/DataFile.h"
#include "engine/resources/TextLines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const delimiters = " =\t";

// Keys and values longer than 255 characters are cut to 255.
std::string token(const char* text) {
    return std::string(text, strnlen(text, PropertyFile::valueSize - 1));
}

// The line from `from` on, without the blanks and tabs that end it.
std::string restOfLine(const std::string& line, size_t from) {
    const size_t last = line.find_last_not_of(" \t");
    return line.substr(from, last == std::string::npos || last < from ? 0 : last + 1 - from);
}

// The key's text from `table` into out (valueSize bytes, zero-filled after it), or "".
void copyValue(const std::map<std::string, std::string>& table, const char* key, char* out) {
    auto found = table.find(key);
    if (found == table.end()) {
        out[0] = '\0';
        return;
    }
    std::strncpy(out, found->second.c_str(), PropertyFile::valueSize);
}

} // namespace

// A folder, a device or a file beyond the size limit cannot be read, like a missing one.
PropertyFile::PropertyFile(const char* path, OnMalformedLine malformed) {
    std::string text;
    if (!DataFile::read(path, DataFile::textLimit, text)) {
        status = PropertyCannotOpen;
        return;
    }
    readLines(text, malformed);
}

PropertyFile PropertyFile::fromText(const std::string& text, OnMalformedLine malformed) {
    PropertyFile properties;
    properties.readLines(text, malformed);
    return properties;
}

void PropertyFile::readLines(const std::string& text, OnMalformedLine malformed) {
    // A buffer the size of the text holds any line whole, so that no tail of a long line is taken
    // for a line of its own (a program rewriting the file by lines sees the same keys).
    TextLines lines(text, text.size() + 1, true);
    std::vector<char> buffer(text.size() + 1);
    char* const line = buffer.data();
    for (int number = 1; lines.next(line); ++number) {
        if (std::strcmp(line, "\n") == 0 || std::strcmp(line, "\r\n") == 0) continue;
        if (line[0] == '/' || line[0] == '#') continue;
        line[std::strcspn(line, "\r\n")] = '\0';
        const std::string whole = line; // strtok_r cuts the line at its tokens
        char* saved = nullptr;
        char* key = strtok_r(line, delimiters, &saved);
        char* value = key ? strtok_r(nullptr, delimiters, &saved) : nullptr;
        if (!value && malformed == OnMalformedLine::Skip) {
            skipped.push_back({number, whole});
            continue;
        }
        if (!value) {
            status = PropertyMalformedLine;
            return;
        }
        entries.emplace(token(key), token(value));
        wordsOf.emplace(token(key), token(restOfLine(whole, size_t(value - line)).c_str()));
    }
}

int PropertyFile::takeStatus() {
    int taken = status;
    status = PropertyOk;
    return taken;
}

void PropertyFile::getString(const char* key, char* out) const {
    copyValue(entries, key, out);
}

void PropertyFile::getWords(const char* key, char* out) const {
    copyValue(wordsOf, key, out);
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
