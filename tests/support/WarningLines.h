#pragma once
// The warnings the settings readers print, one line per bad value, each after the file's path and
// ": ". Tables give the lines as they stand after that ("" for none).
#include "game/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

// `lines` as a reader prints them for the file at `path`.
inline std::string warningLines(const std::string& path, const char* lines) {
    std::string expected;
    for (const char* line = lines; *line;) {
        const char* end = line;
        while (*end && *end++ != '\n') {
        }
        expected += path + ": " + std::string(line, end);
        line = end;
    }
    return expected;
}

// Reads a config.ini holding `text` into `settings` as the game does; returns what the reader
// printed, with the file's path taken from the front of each line.
inline std::string configWarnings(const std::string& text, Settings& settings) {
    TempDir dir;
    const std::string path = dir.write("config.ini", text);
    ::testing::internal::CaptureStderr();
    settings.read(path.c_str());
    const std::string printed = ::testing::internal::GetCapturedStderr();
    const std::string prefix = path + ": ";
    std::string lines;
    for (size_t at = 0; at < printed.size();) {
        size_t end = printed.find('\n', at);
        end = end == std::string::npos ? printed.size() : end + 1;
        const bool hasPrefix = printed.compare(at, prefix.size(), prefix) == 0;
        lines +=
            printed.substr(hasPrefix ? at + prefix.size() : at, end - (hasPrefix ? at + prefix.size() : at));
        at = end;
    }
    return lines;
}
