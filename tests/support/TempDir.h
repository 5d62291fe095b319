#pragma once
// A fresh folder under /tmp for one test's files, removed with everything in it at the end.
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return root; }
    std::string file(const std::string& name) const { return root + "/" + name; }
    // Writes bytes (text or binary) to name below the folder and returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string root;
};

// The bytes of a file; empty when it cannot be read.
std::string fileContents(const std::string& path);

// Runs the rest of a scope with the working directory changed, restoring it at the end.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& path);
    ~ScopedChdir();

private:
    std::string previous;
};
