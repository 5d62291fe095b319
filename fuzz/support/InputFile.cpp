/*
 * Turns input bytes into files inside one temporary folder per process. The first call for the
 * folder creates it and registers its removal at exit; any failure aborts the run.
 */
#include "support/InputFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

char folderPath[64]; // a plain array: it must outlive every static object, for the clean-up at exit

void removeFolder() {
    std::system((std::string("rm -rf '") + folderPath + "'").c_str());
}

void makeFolder() {
    struct stat info;
    const char* pattern = stat("/dev/shm", &info) == 0 ? "/dev/shm/zaprafuzzXXXXXX" : "/tmp/zaprafuzzXXXXXX";
    // mkdtemp replaces the X's in place, so the pattern needs a writable copy.
    std::strcpy(folderPath, pattern);
    if (!mkdtemp(folderPath)) {
        std::perror("fuzz input folder");
        std::abort();
    }
    std::atexit(removeFolder);
}

} // namespace

const std::string& InputFile::folder() {
    // The comma runs makeFolder() first, and the static limits that to one run.
    static const std::string path = (makeFolder(), std::string(folderPath));
    return path;
}

std::string InputFile::write(const uint8_t* data, size_t size, const std::string& name) {
    const std::string path = folder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}
