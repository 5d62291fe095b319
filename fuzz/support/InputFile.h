#pragma once
// Most loaders take a path, so a fuzz input is handed to them as a real file: written into a
// private folder in memory (/dev/shm when there is one), named as the loader expects.
#include <cstddef>
#include <cstdint>
#include <string>

class InputFile {
public:
    // The folder of this process's input files, made on first use and removed at exit.
    static const std::string& folder();
    // Writes the bytes to folder()/name and returns the full path.
    static std::string write(const uint8_t* data, size_t size, const std::string& name);
};
