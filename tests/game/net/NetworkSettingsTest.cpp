#include "game/Settings.h"

#include "support/CaseName.h"
#include "support/WarningLines.h"

#include <gtest/gtest.h>

namespace {

// The network keys: which player this machine plays, the input delay, the peer and the ports. A
// bad value falls back to the one-keyboard game, the default delay or the default port with a
// one-line warning that quotes it; a port of 0 would listen on a port nobody knows.
struct NetworkCase {
    const char* name;
    const char* text;
    int side, delayMs;
    const char* host;
    int recvPort, sendPort;
    const char* warnings; // "" for none; each line follows the file's path and ": "
};

void PrintTo(const NetworkCase& c, std::ostream* os) {
    *os << c.name;
}

const NetworkCase networkCases[] = {
    {"missing keys: off, the default delay, this machine and the ports 5001/5002", "scrw = 800\n", -1, 100,
     "localhost", 5001, 5002, ""},
    {"off", "network = off\n", -1, 100, "localhost", 5001, 5002, ""},
    {"blue", "network = blue\nnetwork_delay_ms = 50\n", 0, 50, "localhost", 5001, 5002, ""},
    {"red", "network = red\nnetwork_delay_ms = 0\n", 1, 0, "localhost", 5001, 5002, ""},
    {"upper case is a side too", "network = RED\n", 1, 100, "localhost", 5001, 5002, ""},
    {"a number is not a side", "network = 1\n", -1, 100, "localhost", 5001, 5002,
     "network = 1 is not one of off, blue, red; using off\n"},
    {"negative delay", "network_delay_ms = -5\n", -1, 100, "localhost", 5001, 5002,
     "network_delay_ms = -5 is not within 0..1000; using 100\n"},
    {"delay over a second", "network_delay_ms = 5000\n", -1, 100, "localhost", 5001, 5002,
     "network_delay_ms = 5000 is not within 0..1000; using 100\n"},
    {"the peer and the ports", "host = 10.0.0.7\nrecv_port = 1\nsend_port = 65535\n", -1, 100, "10.0.0.7", 1,
     65535, ""},
    {"a recv_port that is no number", "recv_port = abc\nsend_port = 6002\n", -1, 100, "localhost", 5001, 6002,
     "recv_port = abc is not a whole number; using 5001\n"},
    {"a recv_port of 0", "recv_port = 0\n", -1, 100, "localhost", 5001, 5002,
     "recv_port = 0 is not within 1..65535; using 5001\n"},
    {"a send_port that is no number", "send_port = abc\n", -1, 100, "localhost", 5001, 5002,
     "send_port = abc is not a whole number; using 5002\n"},
    {"ports beyond the last", "recv_port = 65536\nsend_port = -1\n", -1, 100, "localhost", 5001, 5002,
     "recv_port = 65536 is not within 1..65535; using 5001\nsend_port = -1 is not within 1..65535; using "
     "5002\n"},
};

class NetworkSettings : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkSettings, BadValuesFallBackWithAWarning) {
    const NetworkCase& c = GetParam();
    Settings settings;
    const std::string warnings = configWarnings(c.text, settings);
    EXPECT_EQ(settings.network, c.side) << "the player this machine plays";
    EXPECT_EQ(settings.network_delay_ms, c.delayMs) << "the input delay";
    EXPECT_STREQ(settings.host, c.host) << "the peer";
    EXPECT_EQ(settings.recv_port, c.recvPort) << "the port this machine listens on";
    EXPECT_EQ(settings.send_port, c.sendPort) << "the peer's port";
    EXPECT_EQ(warnings, c.warnings) << "one warning line per bad value";
}

INSTANTIATE_TEST_SUITE_P(Table, NetworkSettings, ::testing::ValuesIn(networkCases), CaseName());

} // namespace
