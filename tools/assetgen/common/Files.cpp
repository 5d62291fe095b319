/*
 * Turns numbers into text or little-endian bytes and puts finished buffers on disk. Callers append
 * to a vector with the put functions, then hand it over whole to be written. Errors while making
 * folders or writing end the program through fail(), so callers check nothing.
 */
#include "common/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

void fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    std::exit(1);
}

std::string decimal(double v, int maxDecimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", maxDecimals, v);
    std::string s = buf;
    // Without a point the zeros count: 100 with no decimals must not shrink to 1.
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and is stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

void makeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        // Cuts at each later slash and at the end: "a/b/c" makes "a", "a/b", then "a/b/c".
        // Starting at 1 keeps a leading slash from giving an empty name.
        if (i != path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            fail("cannot create folder " + part + ": " + std::strerror(errno));
    }
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fail("cannot write " + path + ": " + std::strerror(errno));
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        fail("short write on " + path);
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    if (std::fclose(f) != 0) fail("cannot close " + path);
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void putU8(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}
void putU16(std::vector<uint8_t>& out, uint16_t v) {
    // Low byte first: 0x1234 is stored as 34 12.
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, uint16_t(v));
    putU16(out, uint16_t(v >> 16));
}
void putI16(std::vector<uint8_t>& out, int16_t v) {
    putU16(out, uint16_t(v));
}
void putI32(std::vector<uint8_t>& out, int32_t v) {
    putU32(out, uint32_t(v));
}
void putF32(std::vector<uint8_t>& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(out, bits);
}
