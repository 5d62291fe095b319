// Settings from a web page's address, as the browser build takes them over config.ini: whatever
// the address holds, only config.ini's keys with plain values may come through, one per line.
#include "game/AddressSettings.h"

#include <cstdlib>
#include <string>

namespace {

const char* const configText = "scrw 800\nscrh 600\nhost localhost\nmusic once\ncpu_skill 3\n";

bool isPlainLine(const std::string& line) {
    const size_t space = line.find(' ');
    if (space == std::string::npos || !Settings::isKey(line.substr(0, space).c_str())) return false;
    return AddressSettings::isPlainValue(line.substr(space + 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string query(reinterpret_cast<const char*>(data), size); // ends at a zero byte, as a C string
    const std::string text = AddressSettings::toPropertyText(query.c_str());
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos || !isPlainLine(text.substr(at, end - at))) std::abort();
        at = end + 1;
    }
    Settings settings;
    AddressSettings::apply(query.c_str(), configText, settings);
    return 0;
}
