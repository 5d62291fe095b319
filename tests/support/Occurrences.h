#pragma once
// How often a line or word stands in what a program printed: a message said once, or for good.
#include <string>

// The places `part` (not empty) starts at in `text`, overlapping ones too.
inline int occurrences(const std::string& text, const std::string& part) {
    int times = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++times;
    return times;
}
