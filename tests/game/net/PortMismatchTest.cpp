/*
 * Feeds a PortMismatch one arrival after another and checks which port, if any, it ends up
 * telling. Each table row is a list of arrivals built with times, byTurns and +, and the test
 * turns each arrival into a note call that carries either a real keep-alive or foreign text. The
 * expected peer stays the same throughout, so rows differ just in who sends, from which port, how
 * often and in whose format.
 */
#include "game/net/PortMismatch.h"

#include "game/net/NetChannel.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const NetAddress peer{0x7f000001u, 5002};

// A datagram from `from`: one of our wire format (a keep-alive) or bytes of another program.
struct Arrival {
    uint32_t ip;
    uint16_t port;
    bool ours;
};

struct MismatchCase {
    const char* name;
    std::vector<Arrival> arrivals;
    int told; // the port told, 0 for none
};

void PrintTo(const MismatchCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Arrival> times(int count, Arrival arrival) {
    return std::vector<Arrival>(size_t(count), arrival);
}

std::vector<Arrival> operator+(std::vector<Arrival> a, const std::vector<Arrival>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Ours from the peer's machine, from one port and the other by turns.
std::vector<Arrival> byTurns(int count, uint16_t port, uint16_t otherPort) {
    // Even steps take port and odd ones otherPort: a count of 4 gives 5003, 5004, 5003, 5004, so
    // neither port comes twice in a row.
    std::vector<Arrival> turns;
    for (int i = 0; i < count; ++i)
        turns.push_back({peer.ip, i % 2 ? otherPort : port, true});
    return turns;
}

// The rows count from the class's own threshold, so "one too few" stays exactly one below it when
// it changes.
const int enough = PortMismatch::datagramsToTell;
const uint32_t otherMachine = 0x0a000007u;

const MismatchCase mismatchCases[] = {
    {"ours from another port of the peer's machine", times(enough, {peer.ip, 5003, true}), 5003},
    {"one too few", times(enough - 1, {peer.ip, 5003, true}), 0},
    {"another program's bytes", times(enough * 4, {peer.ip, 5003, false}), 0},
    {"ours from another machine", times(enough * 4, {otherMachine, 5003, true}), 0},
    {"two ports by turns are strays, not the peer", byTurns(enough * 4, 5003, 5004), 0},
    {"a stray first, then the peer's machine on one port",
     times(1, {peer.ip, 5004, true}) + times(enough, {peer.ip, 5003, true}), 5003},
    {"once told, the port stays", times(enough, {peer.ip, 5003, true}) + times(enough, {peer.ip, 5004, true}),
     5003},
};

class PortMismatchCases : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(PortMismatchCases, TellsThePortThePeersMachineKeepsSendingFrom) {
    const MismatchCase& c = GetParam();
    NetChannel sender(0x5E, 5.0);
    const uint8_t foreign[] = "another program's datagram";
    PortMismatch mismatch;
    double now = 0;
    for (const Arrival& a : c.arrivals) {
        uint8_t ours[Datagram::maxSize];
        now += 1; // a keep-alive is due
        const size_t size = sender.writeDue(now, ours, sizeof ours);
        ASSERT_GT(size, 0u);
        mismatch.note(NetAddress{a.ip, a.port}, peer, a.ours ? ours : foreign,
                      a.ours ? size : sizeof foreign);
    }
    EXPECT_EQ(mismatch.port(), c.told);
}

INSTANTIATE_TEST_SUITE_P(Table, PortMismatchCases, ::testing::ValuesIn(mismatchCases), CaseName());

} // namespace
