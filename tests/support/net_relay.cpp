// The loss-and-delay relay as a program, to put between two running copies of the game:
//   net_relay PORT_A END_A_PORT PORT_B END_B_PORT [drop% [delay_ms [reorder%]]]
// Both ends are on this machine (127.0.0.1). Copy A sends to PORT_A and listens on END_A_PORT;
// copy B sends to PORT_B and listens on END_B_PORT. Runs until it is sent SIGTERM or SIGINT,
// then prints how many datagrams it forwarded and dropped.
#include "support/LossyRelay.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

NetAddress local(int port) {
    return NetAddress{0x7f000001u, uint16_t(port)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s PORT_A END_A_PORT PORT_B END_B_PORT [drop%% [delay_ms [reorder%%]]]\n",
                     argv[0]);
        return 2;
    }
    LossyRelay::Conditions conditions;
    if (argc > 5) conditions.dropChance = std::atof(argv[5]) / 100.0;
    if (argc > 6) conditions.delay = std::atof(argv[6]) / 1000.0;
    if (argc > 7) conditions.reorderChance = std::atof(argv[7]) / 100.0;
    LossyRelay relay;
    std::string error;
    if (!relay.open(std::atoi(argv[1]), local(std::atoi(argv[2])), std::atoi(argv[3]),
                    local(std::atoi(argv[4])), conditions, error)) {
        std::fprintf(stderr, "net_relay: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    const auto start = std::chrono::steady_clock::now();
    while (!stopRequested) {
        relay.pump(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("net_relay: %d forwarded, %d dropped\n", relay.forwarded(), relay.dropped());
    return 0;
}
