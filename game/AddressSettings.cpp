#include "game/AddressSettings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

bool isPlainValue(const std::string& value) {
    if (value.empty() || value.size() > size_t(AddressSettings::maxValueLength)) return false;
    for (char c : value)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}

// Why the pair cannot be taken, or null when it can.
const char* rejection(const std::string& key, const std::string& value) {
    if (!Settings::isKey(key.c_str())) return "not a setting";
    if (!isPlainValue(value)) return "not a plain value";
    return nullptr;
}

// The whole file, or "" when it cannot be read.
std::string fileText(const char* path) {
    std::string text;
    FILE* file = std::fopen(path, "rb");
    if (!file) return text;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    return text;
}

void addPair(const std::string& pair, std::string& text) {
    const size_t equals = pair.find('=');
    const std::string key = pair.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
    const char* why = equals == std::string::npos ? "no value" : rejection(key, value);
    if (why) {
        std::fprintf(stderr, "page address: \"%.40s\" ignored (%s)\n", pair.c_str(), why);
        return;
    }
    text += key + " " + value + "\n";
}

} // namespace

std::string AddressSettings::toPropertyText(const char* query) {
    if (!query) return "";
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
        start += end ? size + 1 : size;
    }
    return text;
}

bool AddressSettings::apply(const char* query, const char* configPath, const char* scratchPath,
                            Settings& settings) {
    const std::string text = toPropertyText(query);
    if (text.empty()) return false;
    const std::string config = fileText(configPath);
    FILE* file = std::fopen(scratchPath, "w");
    if (!file) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = written && std::fwrite(config.data(), 1, config.size(), file) == config.size();
    if (std::fclose(file) != 0 || !written) return false;
    Settings read;
    read.read(scratchPath);
    settings = read;
    std::remove(scratchPath);
    return true;
}
