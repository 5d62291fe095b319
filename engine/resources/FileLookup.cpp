/*
 * Turns a data path into one that can be opened, trying the exact spelling first and walking the
 * folders for a match without regard to case only when that fails. pathToOpen() and listFolder()
 * both go through findUnder() with the root folder, which is shared by the whole program and read
 * afresh on each call.
 */
#include "engine/resources/FileLookup.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

namespace {

std::string& rootFolder() {
    static std::string folder = ".";
    return folder;
}

// folder/path, where the working directory "." adds nothing, so messages show the path as written.
std::string joined(const std::string& folder, const std::string& path) {
    // An absolute path ignores the folder.
    if (path.empty() || path[0] == '/' || folder == ".") return path;
    return folder.back() == '/' ? folder + path : folder + "/" + path;
}

// The entry of folder whose name equals name ignoring case, or "" when there is none.
std::string matchEntry(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return "";
    std::string match;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            match = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return match;
}

// Follows `path` below `base` one component at a time, each matched ignoring case.
std::string resolveComponents(const std::string& base, const std::string& path) {
    std::string resolved = base;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        // "." and ".." skip the lookup and are appended as written; empty parts, as from "a//b",
        // add nothing.
        if (!part.empty() && part != "." && part != "..") {
            part = matchEntry(resolved, part);
            if (part.empty()) return "";
        }
        if (!part.empty()) {
            // An empty base gets no slash, so the result stays relative instead of starting at
            // "/".
            if (!resolved.empty() && resolved.back() != '/') resolved += '/';
            resolved += part;
        }
        // After the last component this is path.size() + 1, which ends the loop.
        start = end + 1;
    }
    return resolved;
}

} // namespace

void FileLookup::setRoot(const std::string& folder) {
    // Never stored empty, since joined() calls back() on the folder.
    rootFolder() = folder.empty() ? "." : folder;
}

const std::string& FileLookup::root() {
    return rootFolder();
}

std::string FileLookup::findUnder(const std::string& folder, const char* path) {
    if (!path || !*path) return "";
    const std::string asWritten = joined(folder, path);
    if (access(asWritten.c_str(), R_OK) == 0) return asWritten;
    // The leading slash becomes the base, and the walk starts after it.
    if (path[0] == '/') return resolveComponents("/", path + 1);
    // Passing "" for "." lets "Data/Logo.png" resolve to "data/logo.png" rather than
    // "./data/logo.png".
    return resolveComponents(folder == "." ? "" : folder, path);
}

std::string FileLookup::pathToOpen(const char* path) {
    const std::string found = findUnder(root(), path);
    return found.empty() ? joined(root(), path ? path : "") : found;
}

std::vector<std::string> FileLookup::listFolder(const char* path) {
    std::vector<std::string> names;
    DIR* dir = opendir(pathToOpen(path).c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}
