/*
 * Turns the text of a relay address into its parts and back. Parsing goes left to right through
 * scheme, host, optional port and optional path, and stops at the first part that does not fit,
 * with a reason.
 */
#include "game/net/RelayUrl.h"

#include <cctype>
#include <cstring>

namespace {

bool isHostCharacter(char c) {
    // isalnum is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

bool isPathCharacter(char c) {
    return c > ' ' && c < 127 && c != '#';
}

// The port's digits, 1..65535; false for anything else.
bool parsePort(const std::string& digits, int& port) {
    // Five digits keep the value at 99999 or less, so it cannot overflow before the range check.
    if (digits.empty() || digits.size() > 5) return false;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

} // namespace

bool RelayUrl::parse(const char* text, RelayUrl& out, std::string& error) {
    // A null text becomes an empty one and fails the scheme check below.
    const std::string url = text ? text : "";
    RelayUrl parsed;
    size_t at = 0;
    if (url.compare(0, 5, "ws://") == 0) {
        at = 5;
    } else if (url.compare(0, 6, "wss://") == 0) {
        at = 6;
        parsed.secure = true;
    } else {
        error = "the relay's address must start with ws:// or wss://";
        return false;
    }
    size_t hostEnd = at;
    while (hostEnd < url.size() && isHostCharacter(url[hostEnd]))
        ++hostEnd;
    parsed.host = url.substr(at, hostEnd - at);
    if (parsed.host.empty() || parsed.host.size() > maxHostLength) {
        error = "the relay's address names no host (letters, digits, '.' and '-')";
        return false;
    }
    // The scheme's default port, replaced only when a colon follows the host.
    parsed.port = parsed.secure ? 443 : 80;
    size_t pathStart = hostEnd;
    if (hostEnd < url.size() && url[hostEnd] == ':') {
        pathStart = url.find('/', hostEnd);
        if (pathStart == std::string::npos) pathStart = url.size();
        if (!parsePort(url.substr(hostEnd + 1, pathStart - hostEnd - 1), parsed.port)) {
            error = "the relay's port must be a number within 1..65535";
            return false;
        }
    }
    if (pathStart < url.size()) {
        if (url[pathStart] != '/') {
            error = "the relay's address has something other than :PORT or /PATH after its host";
            return false;
        }
        parsed.path = url.substr(pathStart);
        if (parsed.path.size() > maxPathLength) {
            error = "the relay's path is too long";
            return false;
        }
        for (char c : parsed.path)
            if (!isPathCharacter(c)) {
                error = "the relay's path has a space or another character an address cannot hold";
                return false;
            }
    }
    // Written only on success, so a refused address leaves the caller's value as it was.
    out = parsed;
    return true;
}

std::string RelayUrl::text() const {
    return std::string(secure ? "wss://" : "ws://") + host + ":" + std::to_string(port) + path;
}
