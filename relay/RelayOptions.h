#pragma once
// The relay's command line: where it listens and every cap it keeps, each with a default that
// --help shows. Caps are per connection, per address or per room as named.
#include <string>

struct RelayOptions {
    static constexpr int maxFrameLimit = 65000; // a kept frame's length must fit 16 bits

    std::string listenHost = "127.0.0.1";
    int listenPort = 7777;                // 0: any free port (printed at start-up)
    int maxRooms = 5000;                  // rooms open at once
    int maxConnections = 12000;           // connections open at once
    int maxSpectators = 8;                // spectators per room
    int maxPerAddress = 8;                // connections open at once from one address
    int maxFrameBytes = 4096;             // one frame from a game, type byte included
    int messagesPerSecond = 200;          // frames a connection may send a second (twice that at once)
    int bytesPerSecond = 32768;           // bytes a connection may send a second (twice that at once)
    int historyKb = 512;                  // a room's kept messages, for late spectators
    int backlogKb = 1024;                 // bytes waiting to be sent to one connection
    int joinAttemptsPerMinute = 10;       // codes naming no room an address may try a minute
    double handshakeTimeout = 10;         // seconds from connecting to host, join or watch
    double idleTimeout = 30;              // seconds a connection may go without answering a ping
    double roomIdleTimeout = 600;         // seconds a room may go without a relayed message
    std::string proxyHeader;              // a trusted proxy's client address header (X-Real-IP)

    // Reads argv; false with a one-line error (or with `help` set for --help).
    bool parse(int argc, char** argv, std::string& error, bool& help);
    // The --help text, with the defaults of a fresh RelayOptions.
    static std::string usage();
};
