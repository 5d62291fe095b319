#pragma once
// This process's memory as the kernel counts it, in kB (fields of /proc/self/status such as
// "VmRSS", resident now, and "VmPeak", the most virtual memory ever held); 0 when unknown.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

inline long processMemoryKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    return 0;
}
