// zapra-relay: the server online duels meet through (docs/online.md).
#include "relay/RelayOptions.h"
#include "relay/RelayServer.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Line buffering lets each status line out at once even when stdout is a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    RelayOptions options;
    std::string error;
    bool help = false;
    if (!options.parse(argc, argv, error, help)) {
        // parse also returns false for --help, so help is tested before the error is printed. Help
        // exits with 0, bad options with 2 and a failed listen with 1.
        if (help) {
            std::fputs(RelayOptions::usage().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "zapra-relay: %s\n", error.c_str());
        return 2;
    }
    RelayServer server(options);
    if (!server.listen(error)) {
        std::fprintf(stderr, "zapra-relay: %s\n", error.c_str());
        return 1;
    }
    // The port is read from the bound socket because the option may be 0.
    std::printf("relay: listening on ws://%s:%d\n", options.listenHost.c_str(), server.port());
    server.run();
    return 0;
}
