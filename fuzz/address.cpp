// Settings from a web page's address, as the browser build takes them over config.ini: whatever
// the address holds, only config.ini's keys with plain values (or, for the relay, an address the
// relay's own reading takes, with nothing that would split a line) may come through, one per line.
#include "game/AddressSettings.h"
#include "game/net/RelayUrl.h"

#include <cstdlib>
#include <string>

namespace {

const char* const configText = "scrw 800\nscrh 600\nhost localhost\nmusic once\ncpu_skill 3\n";

bool isRelayAddress(const std::string& value) {
    RelayUrl url;
    std::string error;
    return value.find_first_of(" \t=\r\n") == std::string::npos && RelayUrl::parse(value.c_str(), url, error);
}

bool isTakenLine(const std::string& line) {
    const size_t space = line.find(' ');
    if (space == std::string::npos || !Settings::isKey(line.substr(0, space).c_str())) return false;
    const std::string value = line.substr(space + 1);
    return AddressSettings::isPlainValue(value) ||
           (line.compare(0, space, "relay") == 0 && isRelayAddress(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string query(reinterpret_cast<const char*>(data), size); // ends at a zero byte, as a C string
    const std::string text = AddressSettings::toPropertyText(query.c_str());
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos || !isTakenLine(text.substr(at, end - at))) std::abort();
        at = end + 1;
    }
    Settings settings;
    AddressSettings::apply(query.c_str(), configText, settings);
    return 0;
}
