/*
 * Makes a uniquely named folder for a test's files and switches the working directory for a scope;
 * both destructors drop file system errors rather than throw.
 */
#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

TempDir::TempDir() {
    // mkdtemp fills in the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/zapra-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    root = made ? made : "/tmp";
}

TempDir::~TempDir() {
    std::error_code ignored;
    // /tmp itself is the fallback when no folder could be made, and must never be wiped.
    if (root != "/tmp") std::filesystem::remove_all(root, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    const std::string path = file(name);
    // The name may hold subfolders: "a/b.txt" needs "a" first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

ScopedChdir::ScopedChdir(const std::string& path) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
}

ScopedChdir::~ScopedChdir() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
}
