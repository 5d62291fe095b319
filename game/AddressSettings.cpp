/*
 * Turns the settings in a web page's address into property lines and reads them together with
 * config.ini's text. The address is cut at each '&', and a pair that passes its checks becomes one
 * "key value" line, while a refused pair is reported on stderr and the rest still count. The room
 * and watch pairs are gathered in a RoomLink first, and their lines are written after the last
 * pair. The resulting text goes ahead of config.ini's, since the first line for a key counts.
 */
#include "game/AddressSettings.h"

#include "engine/resources/PropertyFile.h"
#include "game/net/RelayFrame.h"
#include "game/net/RelayUrl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// A room named by the address: its code, and whether to watch it (-1: watch not given).
struct RoomLink {
    // Empty until a pair gives a valid code, which is how addRoom tells that a room was named.
    char code[RelayFrame::codeLength + 1] = {};
    int watch = -1;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value with its %-escapes decoded; false for a '%' not followed by two hex digits.
bool unescape(const std::string& value, std::string& out) {
    out.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        // Both digits must lie inside the value, so "%4" at its end is refused. "%3A" gives 3 * 16
        // + 10 = 58, a ':'.
        const int high = i + 2 < value.size() ? hexDigit(value[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(value[i + 2]) : -1;
        if (low < 0) return false;
        out += char(high * 16 + low);
        i += 2;
    }
    return true;
}

// Whether the relay's address can be taken: true with the decoded address in `text`, false with
// the reason there.
bool takeRelay(const std::string& value, std::string& text) {
    // The checks run on the decoded address, because an escape can hide a character that would
    // break the property line.
    std::string address, error;
    RelayUrl url;
    if (!unescape(value, address)) {
        text = "a broken %-escape";
    } else if (address.size() >= sizeof Settings::relay) {
        text = "longer than a relay's address may be"; // config.ini's reading would cut it
    } else if (std::any_of(address.begin(), address.end(), [](char c) { return c <= ' ' || c == 127; })) {
        text = "a space or a control character"; // an escaped line break or zero would start another line
    } else if (address.find('=') != std::string::npos) {
        text = "a relay's address here holds no '='"; // config.ini's reading would cut it there
    } else if (!RelayUrl::parse(address.c_str(), url, error)) {
        text = error;
    } else {
        text = address;
        return true;
    }
    return false;
}

// Why the pair cannot be taken, or null when it can.
const char* rejection(const std::string& key, const std::string& value) {
    if (!Settings::isKey(key.c_str())) return "not a setting";
    if (!AddressSettings::isPlainValue(value)) return "not a plain value";
    return nullptr;
}

void warn(const std::string& pair, const char* why) {
    std::fprintf(stderr, "page address: \"%.40s\" ignored (%s)\n", pair.c_str(), why);
}

// The relay has its own branch because its address needs ':' and '/', which isPlainValue refuses.
// Only the first '=' splits the pair.
void addPair(const std::string& pair, std::string& text, RoomLink& room) {
    const size_t equals = pair.find('=');
    const std::string key = pair.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
    if (equals == std::string::npos) return warn(pair, "no value");
    if (key == "relay") {
        std::string relay;
        if (!takeRelay(value, relay)) return warn(pair, relay.c_str());
        text += "relay " + relay + "\n";
    } else if (key == "room") {
        char code[RelayFrame::codeLength + 1];
        if (!RelayFrame::normalizeCode(value.c_str(), code))
            return warn(pair, (std::string("a room code is 6 of ") + RelayFrame::codeAlphabet).c_str());
        if (!room.code[0]) std::memcpy(room.code, code, sizeof code); // the first one counts, as for keys
    } else if (key == "watch") {
        if (value != "0" && value != "1") return warn(pair, "watch is 0 or 1");
        room.watch = value == "1";
    } else if (const char* why = rejection(key, value)) {
        warn(pair, why);
    } else {
        text += key + " " + value + "\n";
    }
}

// Runs after all pairs, so room and watch may come in either order. With the code ACDEFG and
// watch=1 the lines are "online watch" and "online_room ACDEFG"; without watch, or with 0, the
// first is "online join".
void addRoom(const RoomLink& room, std::string& text) {
    if (room.code[0]) {
        text += std::string("online ") + (room.watch == 1 ? "watch" : "join") + "\nonline_room " + room.code +
                "\n";
    } else if (room.watch == 1) {
        warn("watch=1", "it needs room=CODE");
    }
}

} // namespace

// Spaces, line breaks and '=' are refused, so a value cannot start another line. Escapes are not
// decoded here, so a '%' is refused too.
bool AddressSettings::isPlainValue(const std::string& value) {
    if (value.empty() || value.size() > size_t(maxValueLength)) return false;
    for (char c : value)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}

std::string AddressSettings::toPropertyText(const char* query) {
    if (!query) return "";
    // Counting stops one past the limit, which is enough to tell that the query is too long.
    const size_t length = strnlen(query, maxQueryLength + 1);
    if (length > size_t(maxQueryLength)) {
        std::fprintf(stderr, "page address: settings longer than %d characters ignored\n", maxQueryLength);
        return "";
    }
    std::string text;
    RoomLink room;
    const char* start = query[0] == '?' ? query + 1 : query;
    while (*start) {
        const char* end = std::strchr(start, '&');
        const size_t size = end ? size_t(end - start) : std::strlen(start);
        if (size > 0) addPair(std::string(start, size), text, room);
        // Steps over the '&', or onto the final zero after the last pair.
        start += end ? size + 1 : size;
    }
    addRoom(room, text);
    return text;
}

bool AddressSettings::apply(const char* query, const std::string& configText, Settings& settings) {
    const std::string text = toPropertyText(query);
    if (text.empty()) return false;
    PropertyFile file = PropertyFile::fromText(text + configText, PropertyFile::OnMalformedLine::Skip);
    // Fresh Settings, so nothing the caller's object held before carries over. When no line was
    // accepted, that object stays untouched.
    Settings read;
    read.read(file, "page address + config.ini");
    settings = read;
    return true;
}
