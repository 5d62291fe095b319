#pragma once
// Changes the values of some keys of a config file that people edit by hand, leaving every other
// line (comments, blank lines, other keys, their order and line endings) as it was written.
#include <string>
#include <vector>

class ConfigRewrite {
public:
    struct Value {
        std::string key;
        std::string value;
    };

    // The text with every line that sets one of the keys (its first word as PropertyFile reads
    // it; comment lines set nothing) written as "key = value", and each key that no line sets
    // added as such a line at the end.
    static std::string withValues(const std::string& text, const std::vector<Value>& values);
    // The file at `path` (or the file a link there points to) so rewritten, through a new file
    // beside it moved over it; a missing file becomes the keys' lines alone. False, with why in
    // `error`, when it cannot be read or written: the file is then as it was.
    static bool rewrite(const std::string& path, const std::vector<Value>& values, std::string& error);
};
