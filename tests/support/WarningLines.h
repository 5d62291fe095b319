#pragma once
// The warnings a settings reader should print: each line of `lines` after the file's path and
// ": ", as the readers print them ("" for none).
#include <string>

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
