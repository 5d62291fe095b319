#include "engine/resources/DataFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool refuse(const char* path, const char* reason, size_t limit) {
    std::fprintf(stderr, "%s is not read: %s", path, reason);
    if (limit) std::fprintf(stderr, " %zu bytes", limit);
    std::fputc('\n', stderr);
    return false;
}

// Reads at most limit + 1 bytes: one more than allowed tells a file that grew past the limit.
bool readAll(int fd, size_t limit, std::string& contents) {
    char chunk[65536];
    while (contents.size() <= limit) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        contents.append(chunk, size_t(got));
    }
    return true;
}

} // namespace

bool DataFile::read(const char* path, size_t limit, std::string& contents) {
    contents.clear();
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode))
        ok = refuse(path, "it is not a regular file", 0);
    else if (ok && uint64_t(info.st_size) > limit)
        ok = refuse(path, "it holds more than", limit);
    else if (ok)
        ok = readAll(fd, limit, contents);
    ::close(fd);
    if (ok && contents.size() > limit) ok = refuse(path, "it holds more than", limit);
    if (!ok) contents.clear();
    return ok;
}
