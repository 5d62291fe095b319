/*
 * Filters a page address into property lines, then reads them together with the config text. Each
 * pair is split, checked and either appended or reported, so one bad pair does not discard the
 * others.
 */
#include "game/AddressSettings.h"

#include "engine/resources/PropertyFile.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Why the pair cannot be taken, or null when it can.
const char* rejection(const std::string& key, const std::string& value) {
    if (!Settings::isKey(key.c_str())) return "not a setting";
    if (!AddressSettings::isPlainValue(value)) return "not a plain value";
    return nullptr;
}

void addPair(const std::string& pair, std::string& text) {
    const size_t equals = pair.find('=');
    const std::string key = pair.substr(0, equals);
    // The split is at the first '=', so "a=b=c" gives the value "b=c", which the plain-value check
    // refuses.
    const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
    const char* why = equals == std::string::npos ? "no value" : rejection(key, value);
    if (why) {
        std::fprintf(stderr, "page address: \"%.40s\" ignored (%s)\n", pair.c_str(), why);
        return;
    }
    text += key + " " + value + "\n";
}

} // namespace

bool AddressSettings::isPlainValue(const std::string& value) {
    if (value.empty() || value.size() > size_t(maxValueLength)) return false;
    for (char c : value)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}

std::string AddressSettings::toPropertyText(const char* query) {
    if (!query) return "";
    // Counting stops one past the limit, enough to recognise a longer query without scanning it
    // all.
    const size_t length = strnlen(query, maxQueryLength + 1);
    if (length > size_t(maxQueryLength)) {
        std::fprintf(stderr, "page address: settings longer than %d characters ignored\n", maxQueryLength);
        return "";
    }
    std::string text;
    const char* start = query[0] == '?' ? query + 1 : query;
    while (*start) {
        const char* end = std::strchr(start, '&');
        const size_t size = end ? size_t(end - start) : std::strlen(start);
        if (size > 0) addPair(std::string(start, size), text);
        // Steps over the '&' only when there is one, so the last pair stops on the terminating
        // zero. In "a=1&&b=2" the second step finds size 0 and moves on by one.
        start += end ? size + 1 : size;
    }
    return text;
}

bool AddressSettings::apply(const char* query, const std::string& configText, Settings& settings) {
    const std::string text = toPropertyText(query);
    if (text.empty()) return false;
    PropertyFile file = PropertyFile::fromText(text + configText, PropertyFile::OnMalformedLine::Skip);
    // Reading into a fresh object keeps earlier values of the caller's settings out of the result.
    Settings read;
    read.read(file, "page address + config.ini");
    settings = read;
    return true;
}
