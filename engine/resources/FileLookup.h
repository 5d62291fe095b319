#pragma once
// Finds the files that data paths name. Data paths are relative ("data/logo.png") and are found
// under one root folder, the working directory unless the program names another. The data name
// their paths in any letter case (they were written for a case-insensitive file system), so a
// path not found as written is matched component by component without regard to case.
#include <string>
#include <vector>

class FileLookup {
public:
    // Relative paths are found under `folder` from now on; "." (the working directory) until set.
    static void setRoot(const std::string& folder);
    static const std::string& root();

    // The file to open for `path`: found under the root (an absolute path as it stands). When
    // nothing matches, the path joined to the root, so that opening it fails with the usual
    // message naming it. Under the root "." a relative path keeps its form ("data/x.png").
    static std::string pathToOpen(const char* path);

    // `path` found under `folder` as pathToOpen finds it, or "" when nothing matches.
    static std::string findUnder(const std::string& folder, const char* path);

    // The names of the entries of the folder that `path` names (found as pathToOpen finds it),
    // without "." and "..", in no particular order; empty when it cannot be read.
    static std::vector<std::string> listFolder(const char* path);
};
