// Online rooms played by the real programs: a real relay on a free loopback port and copies of
// the game, each in a folder and on a display of its own, the computer playing every seat.
#include "ProgramCopy.h"
#include "relay/RelayProcess.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

// The copy's config.ini: a 400 x 300 window, the relay, the room; one hit decides a round.
std::string onlineConfig(int relayPort, const std::string& online, const std::string& room, int computers = 1) {
    return "scrw = 400\nscrh = 300\nrelay = ws://127.0.0.1:" + std::to_string(relayPort) + "\nonline = " + online +
           (room.empty() ? "" : "\nonline_room = " + room) + "\ncpu_players = " + std::to_string(computers) +
           "\ncpu_skill = 3\nstart_health = 0\nrecord_replays = 1\n";
}

// The last line of `output` that starts with `start`, or "".
std::string lastLineStarting(const std::string& output, const std::string& start) {
    const size_t at = output.rfind(start);
    return at == std::string::npos ? "" : lineStarting(output.substr(at), start);
}

// Waits until `copy` has printed `count` lines starting with `start`, for at most `seconds`.
bool waitForLines(ProgramCopy& copy, const std::string& start, int count, int seconds) {
    for (int waited = 0; waited < seconds * 10; ++waited) {
        const std::string out = copy.output();
        int found = 0;
        for (size_t at = out.find(start); at != std::string::npos; at = out.find(start, at + 1))
            ++found;
        if (found >= count) return true;
        ProgramCopy::pause(100);
    }
    return false;
}

const char* const quitFromMenu = "Down Down Down Down Down Down Down Down Return"; // the ninth item

TEST(OnlineProgram, HostGuestAndALateSpectatorEndTheRoundAlikeThroughTheRelayAndAGuestComesBack) {
    RelayProcess relay;
    ASSERT_GT(relay.port(), 0) << relay.output();
    ProgramCopy host, guest, spectator;
    ASSERT_NO_FATAL_FAILURE(host.startWith(onlineConfig(relay.port(), "host", ""), "the host"));
    ASSERT_TRUE(host.waitForOutput("online room: ", 60)) << host.output();
    const std::string code = lineStarting(host.output(), "online room: ").substr(13);
    ASSERT_EQ(code.size(), 6u) << host.output();

    ASSERT_NO_FATAL_FAILURE(guest.startWith(onlineConfig(relay.port(), "join", code), "the guest"));
    for (ProgramCopy* copy : {&host, &guest})
        ASSERT_TRUE(copy->waitForOutput("network: duel started", 60)) << copy->output();
    host.key("Return"); // a bomb round, from blue's menu

    // The spectator comes while the first round is played (or just after): it gets the room's
    // past, runs it unseen and follows. The second round it surely sees from its start.
    ASSERT_NO_FATAL_FAILURE(spectator.startWith(onlineConfig(relay.port(), "watch", code), "the spectator"));
    ASSERT_TRUE(spectator.waitForOutput("network: duel started, this machine watches", 60)) << spectator.output();
    ASSERT_TRUE(host.waitForOutput("round won by", 120)) << host.output();
    host.key("Escape Return"); // the menu again, and the next bomb round
    for (ProgramCopy* copy : {&host, &guest})
        ASSERT_TRUE(waitForLines(*copy, "round won by", 2, 120)) << copy->output();

    const std::string hostEnd = lastLineStarting(host.output(), "round won by");
    EXPECT_TRUE(std::regex_match(hostEnd, std::regex("round won by (blue|red) at tick [0-9]+, state hash [0-9a-f]{16}")))
        << hostEnd;
    EXPECT_EQ(lastLineStarting(guest.output(), "round won by"), hostEnd) << "the guest ended the round alike";
    EXPECT_TRUE(spectator.waitForOutput(hostEnd, 120)) << "the spectator ended it alike: " << spectator.output();
    EXPECT_NE(spectator.output().find("online: in room " + code + " as a spectator"), std::string::npos);

    // The guest leaves through its menu and joins again by the code: the host and the spectator
    // are told and wait, and the seat taken again plays a new duel that all three end alike.
    guest.key(std::string("Escape ") + quitFromMenu);
    EXPECT_EQ(guest.game().waitForExit(60000), 0) << guest.game().standardError();
    const std::string seatFree = "online: red left room " + code + ", which waits for ";
    for (ProgramCopy* copy : {&host, &spectator})
        ASSERT_TRUE(copy->waitForOutput(seatFree, 60)) << copy->output();
    ASSERT_NO_FATAL_FAILURE(guest.startWith(onlineConfig(relay.port(), "join", code), "the guest again"));
    ASSERT_TRUE(guest.waitForOutput("network: duel started, this machine plays red", 60)) << guest.output();
    for (ProgramCopy* copy : {&host, &spectator})
        ASSERT_TRUE(waitForLines(*copy, "network: duel started", 2, 60)) << copy->output();
    host.key("Return"); // the host waited at its menu: a bomb round
    ASSERT_TRUE(waitForLines(host, "round won by", 3, 120)) << host.output();
    ASSERT_TRUE(guest.waitForOutput("round won by", 120)) << guest.output();
    const std::string newDuelEnd = lastLineStarting(host.output(), "round won by");
    EXPECT_EQ(lastLineStarting(guest.output(), "round won by"), newDuelEnd) << "the new guest ended it alike";
    EXPECT_TRUE(spectator.waitForOutput(newDuelEnd, 120)) << "the spectator followed the new duel: "
                                                          << spectator.output();

    // The host leaves: the others wait in the room at their menus, from which they quit.
    host.key(std::string("Escape ") + quitFromMenu);
    EXPECT_EQ(host.game().waitForExit(60000), 0) << host.game().standardError();
    for (ProgramCopy* copy : {&guest, &spectator})
        ASSERT_TRUE(copy->waitForOutput("online: blue left room " + code, 60)) << copy->output();
    for (ProgramCopy* copy : {&guest, &spectator}) {
        copy->key(quitFromMenu);
        EXPECT_EQ(copy->game().waitForExit(60000), 0) << copy->game().standardError();
    }
}

// A room that cannot be had is one line on standard output, and the copy is back at its menu
// with play at its keyboard: a round started there is played to its end by its computers.
struct Refusal {
    const char* name;
    bool relayRuns;
    const char* online;
    const char* room;
    const char* line; // the start of the line it prints
};

class OnlineRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(OnlineRefusal, IsToldOnceAndTheMenuPlaysOn) {
    const Refusal& refusal = GetParam();
    RelayProcess relay;
    ASSERT_GT(relay.port(), 0) << relay.output();
    const int port = relay.port();
    if (!refusal.relayRuns) {
        ASSERT_EQ(relay.stop(), 0);
    }
    ProgramCopy copy;
    ASSERT_NO_FATAL_FAILURE(copy.startWith(onlineConfig(port, refusal.online, refusal.room, 2), refusal.name));
    std::string expected = refusal.line;
    const size_t portAt = expected.find("PORT");
    if (portAt != std::string::npos) expected.replace(portAt, 4, std::to_string(port));
    ASSERT_TRUE(copy.waitForOutput(expected, 60)) << copy.output();
    copy.key("Return"); // a bomb round at this keyboard, both players the computer's
    EXPECT_TRUE(copy.waitForOutput("round won by", 120)) << copy.output();
    copy.key(std::string("Escape ") + quitFromMenu);
    EXPECT_EQ(copy.game().waitForExit(60000), 0) << copy.game().standardError();
    const std::string out = copy.output();
    EXPECT_EQ(out.find(expected), out.rfind(expected)) << "told once: " << out;
}

const Refusal refusals[] = {
    {"UnknownRoom", true, "join", "ACDEFG", "online: the relay knows no room ACDEFG"},
    {"WatchingAnUnknownRoom", true, "watch", "acdefg", "online: the relay knows no room ACDEFG"},
    {"RelayUnreachable", false, "host", "", "online: the relay at ws://127.0.0.1:PORT/ cannot be reached"},
};

INSTANTIATE_TEST_SUITE_P(OnlineProgram, OnlineRefusal, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
