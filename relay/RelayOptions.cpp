/*
 * Reads the command line into RelayOptions and writes the help text, both from one table whose
 * rows tie an option's name to the member it sets, its lowest value and its help. parse splits the
 * arguments into names and values and passes each pair to set, which handles the two text options
 * itself and looks up the rest. Limits that depend on the final values are checked after the last
 * argument, so the order of options does not matter. When parse returns false, options read before
 * the error stay set.
 */
#include "relay/RelayOptions.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// One numeric option: its name, what it sets and a line of help.
struct NumberOption {
    const char* name;
    // A row sets exactly one of integer and real and leaves the other null; parseNumber and usage
    // choose by whether integer is set.
    int RelayOptions::*integer;
    double RelayOptions::*real;
    // The lowest value allowed, itself included; parseNumber puts the same upper bound of 1e9 on
    // every option.
    double minimum;
    const char* help;
};

// A new number option needs a member and a row here; set and usage walk the table and pick it up.
const NumberOption numberOptions[] = {
    {"max-rooms", &RelayOptions::maxRooms, nullptr, 1, "rooms open at once"},
    {"max-connections", &RelayOptions::maxConnections, nullptr, 1, "connections open at once"},
    {"max-spectators", &RelayOptions::maxSpectators, nullptr, 0, "spectators per room"},
    {"max-per-address", &RelayOptions::maxPerAddress, nullptr, 1, "connections open at once from one address"},
    {"max-frame", &RelayOptions::maxFrameBytes, nullptr, 2, "bytes of one frame from a game"},
    {"max-messages", &RelayOptions::messagesPerSecond, nullptr, 1,
     "frames per second from one connection (twice as many at once)"},
    {"max-bytes", &RelayOptions::bytesPerSecond, nullptr, 1,
     "bytes per second from one connection (twice as many at once)"},
    {"history-kb", &RelayOptions::historyKb, nullptr, 1, "KB of a room's messages kept for late spectators"},
    {"backlog-kb", &RelayOptions::backlogKb, nullptr, 1,
     "KB waiting to be sent to one connection before it is dropped as slow"},
    {"join-attempts", &RelayOptions::joinAttemptsPerMinute, nullptr, 1,
     "codes naming no room one address may try per minute"},
    {"handshake-timeout", nullptr, &RelayOptions::handshakeTimeout, 0.1,
     "seconds from connecting to host, join or watch"},
    {"idle-timeout", nullptr, &RelayOptions::idleTimeout, 0.1,
     "seconds a connection may go without answering a ping"},
    {"room-idle-timeout", nullptr, &RelayOptions::roomIdleTimeout, 0.1,
     "seconds a room may go without a relayed message"},
};

bool parseListen(const std::string& text, RelayOptions& options) {
    // The last colon splits, so a host may contain colons itself: ::1:8080 gives host ::1 and port
    // 8080. A text that starts with its only colon has no host and is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    char* end = nullptr;
    const long port = std::strtol(text.c_str() + colon + 1, &end, 10);
    // The second test catches an empty port, which strtol would read as 0, a valid choice here. A
    // number too large for long comes back as the largest long and fails the range test.
    if (*end != '\0' || end == text.c_str() + colon + 1 || port < 0 || port > 65535) return false;
    options.listenHost = text.substr(0, colon);
    options.listenPort = int(port);
    return true;
}

bool parseNumber(const NumberOption& option, const std::string& text, RelayOptions& options) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Written as !(>=) so that "nan", which strtod accepts, fails too. The upper bound turns away
    // infinity and keeps the value within an int.
    if (text.empty() || *end != '\0' || !(value >= option.minimum) || value > 1e9) return false;
    if (option.integer) {
        // 2.5 becomes 2 as a long and is refused, while 1e3 is exactly 1000 and passes.
        if (value != double(long(value))) return false;
        options.*option.integer = int(value);
    } else {
        options.*option.real = value;
    }
    return true;
}

// Sets option `name` from text; false with an error when either is wrong.
bool set(const std::string& name, const std::string& text, RelayOptions& options, std::string& error) {
    if (name == "listen") {
        if (parseListen(text, options)) return true;
        error = "--listen wants HOST:PORT, got '" + text + "'";
        return false;
    }
    if (name == "proxy-header") {
        // Any text is taken; an empty one means that clients count under their socket's address.
        options.proxyHeader = text;
        return true;
    }
    for (const NumberOption& option : numberOptions) {
        if (name != option.name) continue;
        if (parseNumber(option, text, options)) return true;
        // For max-frame given 1 this reads: --max-frame wants a whole number from 2 up, got '1'.
        std::ostringstream message;
        message << "--" << name << " wants a" << (option.integer ? " whole" : "") << " number from "
                << option.minimum << " up, got '" << text << "'";
        error = message.str();
        return false;
    }
    error = "unknown option --" + name + " (see --help)";
    return false;
}

} // namespace

// False means either a bad argument, with error filled in, or a request for help, with error left
// alone; the caller tells them apart by help.
bool RelayOptions::parse(int argc, char** argv, std::string& error, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Stops at once, so help wins over mistakes later on the line but not over earlier
            // ones.
            help = true;
            return false;
        }
        if (arg.compare(0, 2, "--") != 0) {
            error = "unexpected argument '" + arg + "' (see --help)";
            return false;
        }
        std::string name = arg.substr(2), value;
        const size_t equals = name.find('=');
        // Both --max-rooms=5 and --max-rooms 5 work. Only the first equals sign splits, so a value
        // may contain more of them.
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else if (i + 1 < argc) {
            // Moves i past the value, so the loop does not take it for an option.
            value = argv[++i];
        } else {
            error = "--" + name + " wants a value";
            return false;
        }
        if (!set(name, value, *this, error)) return false;
    }
    if (maxFrameBytes > maxFrameLimit) {
        error = "--max-frame may be at most " + std::to_string(maxFrameLimit);
        return false;
    }
    // Equal sizes are refused too: each queued frame also takes two length bytes, so a full
    // history of 1024 KB needs a queue of more than 1024 KB.
    if (backlogKb <= historyKb) {
        error = "--backlog-kb must exceed --history-kb, so a late spectator can be sent the whole history";
        return false;
    }
    return true;
}

std::string RelayOptions::usage() {
    // A fresh object, so the help shows the built-in defaults whatever has been parsed.
    const RelayOptions defaults;
    std::ostringstream text;
    text << "Usage: zapra-relay [--listen HOST:PORT] [--OPTION VALUE]...\n"
            "Relays Zapra's online duels over WebSocket (ws://): rooms by code, two seats and spectators.\n"
            "Put a TLS reverse proxy in front of it for wss:// (see docs/online.md).\n\n"
         << "  --listen HOST:PORT       address to listen on (default " << defaults.listenHost << ":"
         << defaults.listenPort << "; port 0 picks a free one)\n"
         << "  --proxy-header NAME      trust this request header for the client's address (for example\n"
            "                           X-Real-IP); set it only behind a proxy that always sets it\n";
    for (const NumberOption& option : numberOptions) {
        std::ostringstream name;
        name << "  --" << option.name << " N";
        // Pads to column 27, in line with the text options above: "  --max-rooms N" has 15
        // characters and gets 12 spaces. A name of 27 or more would still get one.
        text << name.str() << std::string(name.str().size() < 27 ? 27 - name.str().size() : 1, ' ')
             << option.help << " (default "
             << (option.integer ? double(defaults.*option.integer) : defaults.*option.real) << ")\n";
    }
    text << "  --help                   this text\n";
    return text.str();
}
