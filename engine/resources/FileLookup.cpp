#include "engine/resources/FileLookup.h"

#include <dirent.h>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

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

std::string resolveComponents(const std::string& path) {
    std::string resolved;
    size_t start = 0;
    if (!path.empty() && path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..") {
            std::string match = matchEntry(resolved, part);
            if (match.empty()) return "";
            part = match;
        }
        if (!part.empty()) resolved += part + (end < path.size() ? "/" : "");
        start = end + 1;
    }
    return resolved;
}

bool copyOut(const std::string& path, char* out, size_t outSize) {
    if (path.empty() || path.size() >= outSize) return false;
    path.copy(out, path.size());
    out[path.size()] = '\0';
    return true;
}

} // namespace

bool findFileIgnoringCase(const char* path, char* out, size_t outSize) {
    if (access(path, R_OK) == 0) return copyOut(path, out, outSize);
    return copyOut(resolveComponents(path), out, outSize);
}
