#pragma once
// The relay's address from config.ini's `relay` key: ws://HOST:PORT/PATH or wss://... (port and
// path optional: 80 or 443, "/"). Outside input: read with bounds checks, and what is not one
// gives a one-line reason.
#include <string>

struct RelayUrl {
    static constexpr size_t maxHostLength = 253; // a DNS name's limit
    static constexpr size_t maxPathLength = 200;

    bool secure = false; // wss://: TLS, which only a transport that speaks it can take
    std::string host;    // a name or an IPv4 address: letters, digits, '.', '-'
    int port = 0;        // 1..65535
    std::string path = "/";

    // False, with the reason in `error`, when text is not such an address.
    static bool parse(const char* text, RelayUrl& out, std::string& error);
    std::string text() const; // as a player would write it
};
