/*
 * Edits a config text line by line and puts the result in place of the old file. rewrite reads the
 * file and passes its text to withValues, which matches each line's key against the wanted values;
 * the result goes to a new file that is then renamed over the target. Until that rename the target
 * is only read, so an earlier failure leaves it untouched.
 */
#include "game/ConfigRewrite.h"

#include "engine/resources/DataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

const char* const byteOrderMark = "\xEF\xBB\xBF";

// The key a line sets, as PropertyFile reads it: its first word, split on blanks, tabs and '=';
// "" for a comment or a line of delimiters.
std::string keyOf(const std::string& line) {
    if (line.empty() || line[0] == '#' || line[0] == '/') return "";
    const char* const delimiters = " =\t\r";
    const size_t start = line.find_first_not_of(delimiters);
    if (start == std::string::npos) return "";
    // For "volume = 5" start is 0 and the next delimiter is at 6, giving "volume". With no
    // delimiter after the key, npos makes the count huge and substr clamps it to the line's end.
    return line.substr(start, line.find_first_of(delimiters, start) - start);
}

const ConfigRewrite::Value* valueFor(const std::string& key,
                                     const std::vector<ConfigRewrite::Value>& values) {
    for (const ConfigRewrite::Value& value : values)
        if (!key.empty() && value.key == key) return &value;
    return nullptr;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose runs even after a short write, and its result counts because buffered bytes may fail
    // only when flushed there.
    return std::fclose(file) == 0 && written;
}

} // namespace

std::string ConfigRewrite::withValues(const std::string& text, const std::vector<Value>& values) {
    const bool marked = text.compare(0, 3, byteOrderMark) == 0;
    std::string result = marked ? byteOrderMark : "";
    std::vector<bool> written(values.size(), false);
    // The mark is stepped over so that it does not become part of the first line's key.
    size_t start = marked ? 3 : 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, next - start);
        const Value* value = valueFor(keyOf(line), values);
        if (value) {
            // valueFor returns a pointer into values, so the difference is the entry's index.
            written[size_t(value - values.data())] = true;
            const bool crlf = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
            const char* ending = end == std::string::npos ? "" : crlf ? "\r\n" : "\n";
            result += value->key + " = " + value->value + ending;
        } else {
            result += line;
        }
        start = next;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (written[i]) continue;
        if (!result.empty() && result.back() != '\n') result += '\n';
        result += values[i].key + " = " + values[i].value + "\n";
    }
    return result;
}

bool ConfigRewrite::rewrite(const std::string& path, const std::vector<Value>& values, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    // Renaming onto a link would replace the link itself, so an existing path is resolved first.
    const fs::path target = fs::exists(path, code) ? fs::canonical(path, code) : fs::path(path);
    std::string text;
    if (fs::exists(target, code) && !DataFile::read(target.c_str(), DataFile::textLimit, text)) {
        error = "it cannot be read";
        return false;
    }
    const std::string fresh = target.string() + ".new";
    errno = 0;
    if (!writeFile(fresh, withValues(text, values))) {
        error = std::strerror(errno ? errno : EIO);
        fs::remove(fresh, code);
        return false;
    }
    if (fs::exists(target, code)) fs::permissions(fresh, fs::status(target, code).permissions(), code);
    fs::rename(fresh, target, code);
    if (!code) return true;
    // Taken before the remove, which overwrites code.
    error = code.message();
    fs::remove(fresh, code);
    return false;
}
