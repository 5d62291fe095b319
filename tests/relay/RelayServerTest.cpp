// The relay as a program: rooms by code, relaying with the seat stamp, spectators with the
// room's history, and bad input refused while a room in play loses nothing.
#include "relay/RelayProcess.h"
#include "relay/RelayTestClient.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Bytes = RelayTestClient::Bytes;

// The next frame, which must be of `type`; its payload in `payload` when it carries one.
RelayFrame expectFrame(RelayTestClient& client, int type, Bytes* payload = nullptr) {
    // A missing frame is recorded without ending the test, as gtest's ASSERT macros need a
    // function returning void. The caller then gets whatever the frame holds and its own checks go
    // on.
    RelayFrame frame;
    Bytes bytes;
    EXPECT_TRUE(client.next(frame, bytes)) << "a frame of type " << type << " should come";
    EXPECT_EQ(type, frame.type) << "the frame should be of type " << type;
    if (payload) *payload = bytes;
    return frame;
}

// Takes the very next frame, so a lost, repeated or extra one shows up as a wrong seat or text.
void expectRelayed(RelayTestClient& client, int seat, const std::string& text) {
    Bytes payload;
    const RelayFrame frame = expectFrame(client, RelayFrame::Relayed, &payload);
    EXPECT_EQ(seat, frame.seat) << "the relay stamps the sender's seat";
    EXPECT_EQ(text, std::string(payload.begin(), payload.end()));
}

// Takes the Welcome off the connection as well, so the next frame the caller reads is about what
// happens in the room.
std::string hostRoom(RelayTestClient& host) {
    host.send(RelayFrame::host());
    const RelayFrame welcome = expectFrame(host, RelayFrame::Welcome);
    EXPECT_EQ(RelayFrame::HostSeat, welcome.role);
    return welcome.code;
}

// Needs a room with its host seated and the guest seat free. The guest hears of the host already
// there, the host of the guest just come; reading all three frames leaves nothing from the joining
// in front of later messages.
void joinRoom(RelayTestClient& guest, RelayTestClient& host, const std::string& code) {
    guest.send(RelayFrame::join(code.c_str()));
    EXPECT_EQ(RelayFrame::GuestSeat, expectFrame(guest, RelayFrame::Welcome).role);
    EXPECT_EQ(RelayFrame::HostSeat, expectFrame(guest, RelayFrame::Joined).seat);
    EXPECT_EQ(RelayFrame::GuestSeat, expectFrame(host, RelayFrame::Joined).seat);
}

// Two seats from addresses of their own in one room, exchanging numbered messages.
struct RoomInPlay {
    // The addresses differ from those the bad inputs use, so a cap counted by address and used up
    // there does not touch this room.
    explicit RoomInPlay(int port) : host(port, "10.0.0.1"), guest(port, "10.0.0.2") {
        code = hostRoom(host);
        joinRoom(guest, host, code);
    }
    // Each seat sends `count` messages and takes exactly the other's, in order.
    void exchange(int count) {
        // Everything is sent before anything is read, so `count` messages of each seat are under
        // way at once. Numbers go on from earlier calls: after exchange(5) the next call starts at
        // "blue 5" and "red 5", so a message left over from before cannot pass for a new one.
        for (int i = 0; i < count; ++i) {
            sendText(host, "blue " + std::to_string(sent + i));
            sendText(guest, "red " + std::to_string(sent + i));
        }
        for (int i = 0; i < count; ++i) {
            expectRelayed(guest, RelayFrame::HostSeat, "blue " + std::to_string(sent + i));
            expectRelayed(host, RelayFrame::GuestSeat, "red " + std::to_string(sent + i));
        }
        // Moved on only after both loops, since reading must count from the same number as
        // sending.
        sent += count;
    }
    RelayTestClient host, guest;
    std::string code;
    int sent = 0;
};

TEST(RelayServer, HostJoinAndWatchRelayBothWaysWithTheSeatStamped) {
    RelayProcess relay;
    ASSERT_NE(0, relay.port()) << relay.output();
    RelayTestClient host(relay.port()), guest(relay.port()), spectator(relay.port());
    const std::string code = hostRoom(host);
    char normal[RelayFrame::codeLength + 1];
    EXPECT_TRUE(RelayFrame::normalizeCode(code.c_str(), normal)) << "the code is six alphabet characters";
    joinRoom(guest, host, code);

    sendText(host, "from blue");
    expectRelayed(guest, RelayFrame::HostSeat, "from blue");
    sendText(guest, "from red");
    expectRelayed(host, RelayFrame::GuestSeat, "from red");

    // A lower-case code is the same code once upgraded by the game; the relay takes it exactly.
    spectator.send(RelayFrame::watch(code.c_str()));
    EXPECT_EQ(RelayFrame::Spectator, expectFrame(spectator, RelayFrame::Welcome).role);
    EXPECT_EQ(0, expectFrame(spectator, RelayFrame::Joined).seat);
    EXPECT_EQ(1, expectFrame(spectator, RelayFrame::Joined).seat);
    expectRelayed(spectator, RelayFrame::HostSeat, "from blue");
    expectRelayed(spectator, RelayFrame::GuestSeat, "from red");
    expectFrame(spectator, RelayFrame::Live);

    // None of the frames expected below may be this text; the seats must go on hearing just each
    // other.
    sendText(spectator, "a spectator speaks");
    sendText(guest, "live from red");
    expectRelayed(spectator, RelayFrame::GuestSeat, "live from red");
    expectRelayed(host, RelayFrame::GuestSeat, "live from red");
    sendText(host, "live from blue");
    expectRelayed(guest, RelayFrame::HostSeat, "live from blue");
    expectRelayed(spectator, RelayFrame::HostSeat, "live from blue");
    EXPECT_TRUE(relay.waitForOutput("spectator sent")) << "what a spectator sends is dropped and counted";
}

TEST(RelayServer, AJoinToAFullRoomWatches) {
    RelayProcess relay;
    RelayTestClient host(relay.port()), guest(relay.port()), third(relay.port());
    const std::string code = hostRoom(host);
    joinRoom(guest, host, code);
    // The same request that gave the guest a seat; with both seats taken it yields the spectator
    // role instead of a refusal.
    third.send(RelayFrame::join(code.c_str()));
    EXPECT_EQ(RelayFrame::Spectator, expectFrame(third, RelayFrame::Welcome).role);
}

TEST(RelayServer, SeatsAreToldOfLeavingAndTheRoomEndsWhenBothLeave) {
    RelayProcess relay;
    // Held by pointer so that the host can later be replaced by a new connection.
    auto host = std::make_unique<RelayTestClient>(relay.port());
    auto guest = std::make_unique<RelayTestClient>(relay.port());
    RelayTestClient spectator(relay.port());
    const std::string code = hostRoom(*host);
    joinRoom(*guest, *host, code);
    sendText(*host, "first duel");
    expectRelayed(*guest, RelayFrame::HostSeat, "first duel");
    spectator.send(RelayFrame::watch(code.c_str()));
    // The Relayed frame between the second Joined and Live is the history, here the one message
    // "first duel".
    for (int type : {RelayFrame::Welcome, RelayFrame::Joined, RelayFrame::Joined, RelayFrame::Relayed, RelayFrame::Live})
        expectFrame(spectator, type);

    // Reading Left before the new join also orders the steps: the relay has then freed the seat. A
    // join sent earlier could find the room still full and be made a spectator.
    host->close();
    EXPECT_EQ(RelayFrame::HostSeat, expectFrame(*guest, RelayFrame::Left).seat);
    EXPECT_EQ(RelayFrame::HostSeat, expectFrame(spectator, RelayFrame::Left).seat);

    // The quitter comes back by the code to the free seat; the history restarted with the new duel.
    host = std::make_unique<RelayTestClient>(relay.port());
    host->send(RelayFrame::join(code.c_str()));
    // A join takes whichever seat is free, so this one is answered with the host's seat and hears
    // of the guest, the reverse of joinRoom.
    EXPECT_EQ(RelayFrame::HostSeat, expectFrame(*host, RelayFrame::Welcome).role);
    EXPECT_EQ(RelayFrame::GuestSeat, expectFrame(*host, RelayFrame::Joined).seat);
    EXPECT_EQ(RelayFrame::HostSeat, expectFrame(*guest, RelayFrame::Joined).seat);
    sendText(*guest, "second duel");
    expectRelayed(*host, RelayFrame::GuestSeat, "second duel");
    RelayTestClient late(relay.port());
    late.send(RelayFrame::watch(code.c_str()));
    // Stops short of the history so that its text can be checked. Had the first duel been kept,
    // "first duel" would come next instead of "second duel".
    for (int type : {RelayFrame::Welcome, RelayFrame::Joined, RelayFrame::Joined})
        expectFrame(late, type);
    expectRelayed(late, RelayFrame::GuestSeat, "second duel");
    expectFrame(late, RelayFrame::Live);

    host->close();
    guest->close();
    EXPECT_EQ(RelayFrame::RoomEnded, spectator.closeReason()) << "spectators go when both seats have left";
    EXPECT_EQ(RelayFrame::RoomEnded, late.closeReason());
    // Both spectators have been seen to close by now, so the room has ended before its code is
    // tried again.
    RelayTestClient again(relay.port());
    again.send(RelayFrame::join(code.c_str()));
    EXPECT_EQ(RelayFrame::UnknownRoom, again.closeReason()) << "the code names no room any more";
}

TEST(RelayServer, ARoomWithNothingRelayedEndsAfterItsIdleTime) {
    RelayProcess relay({"--room-idle-timeout", "1"});
    RoomInPlay room(relay.port());
    // Shows that the room works before it falls silent; from here on neither seat sends a message,
    // and both must be told that the room ended.
    room.exchange(1);
    EXPECT_EQ(RelayFrame::RoomEnded, room.host.closeReason());
    EXPECT_EQ(RelayFrame::RoomEnded, room.guest.closeReason());
}

TEST(RelayServer, StopsOnTerminationTellingItsGames) {
    RelayProcess relay;
    RoomInPlay room(relay.port());
    // The process has exited by the time this returns 0, so the reason read next must have been
    // sent before it went.
    EXPECT_EQ(0, relay.stop());
    EXPECT_EQ(RelayFrame::ShuttingDown, room.host.closeReason());
}

TEST(RelayServer, HelpShowsEveryCapAndBadOptionsAreRefused) {
    // Started directly, since RelayProcess would add its own options and wait for a listening line
    // that a process showing its help does not print.
    ChildProcess help(ZAPRA_BINARY_DIR "/zapra-relay", {"--help"}, ZAPRA_SOURCE_DIR);
    EXPECT_EQ(0, help.waitForExit(60000));
    for (const char* option : {"--listen", "--max-rooms", "--max-spectators", "--max-per-address", "--max-frame",
                               "--max-messages", "--max-bytes", "--history-kb", "--join-attempts",
                               "--handshake-timeout", "--idle-timeout", "--room-idle-timeout"})
        EXPECT_NE(std::string::npos, help.standardOutput().find(option)) << option;
    // In turn: a value that is no number, a port without an address, a number the relay does not
    // accept and an unknown option. Each must end with code 2 and a message on standard error.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--max-rooms", "many"}, {"--listen", "7777"}, {"--history-kb", "2048"}, {"--bogus", "1"}}) {
        ChildProcess bad(ZAPRA_BINARY_DIR "/zapra-relay", args, ZAPRA_SOURCE_DIR);
        EXPECT_EQ(2, bad.waitForExit(60000)) << args[0];
        EXPECT_NE(std::string::npos, bad.standardError().find("zapra-relay: ")) << args[0];
    }
}

// One bad input: the relay's options for it, what an attacker does (checking what it is told), and
// the reason the relay's refusal log names.
struct BadInput {
    const char* name;
    std::vector<std::string> options;
    // A plain function pointer, so the lambdas in the table capture nothing and get all they need
    // from the port and the room in play.
    void (*attack)(int port, RoomInPlay& room);
    // Looked for as a part of the relay's output, so it need not be the whole line.
    const char* logged;
};

// A client from its own address that sends `bytes` (after hosting, when asked) and is refused.
void expectRefused(int port, const std::vector<Bytes>& frames, int reason, bool hostFirst = false) {
    RelayTestClient attacker(port, "10.6.6.6");
    // Takes a seat first, for inputs that must get past the "not in a room" check to reach the
    // rule under test.
    if (hostFirst) hostRoom(attacker);
    // Sends all frames without reading in between. A flood may be cut off before its last frame;
    // what counts is the reason the connection closes with.
    for (const Bytes& frame : frames)
        attacker.sendBytes(frame);
    EXPECT_EQ(reason, attacker.closeReason());
}

// Built by hand so that a version other than the relay's own can be sent.
Bytes hostFrame(int version) { return {RelayFrame::Host, uint8_t(version)}; }
// The size includes the type byte: payloadFrame(300) carries 299 bytes of payload. It must be at
// least 1, because the first byte is overwritten.
Bytes payloadFrame(size_t size) {
    Bytes frame(size, 'x');
    frame[0] = RelayFrame::Send;
    return frame;
}

// Limits are set low so that a short burst passes them: a frame of 300 bytes against 256, 100
// messages against 20, and 3 frames of 3000 bytes, 9000 in all, against 2000. An expected reason
// of 0 is none of the relay's own, as a Refused frame cannot carry it.
const BadInput badInputs[] = {
    {"oversized frame", {"--max-frame", "256"},
     [](int port, RoomInPlay&) { expectRefused(port, {payloadFrame(300)}, 0, true); }, "frame too large"},
    {"unknown frame type", {}, [](int port, RoomInPlay&) { expectRefused(port, {{0x7f}}, RelayFrame::Malformed); },
     "malformed frame"},
    {"truncated join", {}, [](int port, RoomInPlay&) { expectRefused(port, {{RelayFrame::Join, 1, 'A'}}, RelayFrame::Malformed); },
     "malformed frame"},
    {"code with look-alikes", {},
     [](int port, RoomInPlay&) {
         // Right in type, version and length, so the character 0 alone makes it malformed.
         expectRefused(port, {{RelayFrame::Join, 1, 'A', 'C', 'D', 'E', 'F', '0'}}, RelayFrame::Malformed);
     },
     "malformed frame"},
    {"empty payload", {}, [](int port, RoomInPlay&) { expectRefused(port, {{RelayFrame::Send}}, RelayFrame::Malformed, true); },
     "malformed frame"},
    {"payload before a room", {},
     [](int port, RoomInPlay&) { expectRefused(port, {payloadFrame(8)}, RelayFrame::NotInRoom); }, "not in a room"},
    {"second host", {},
     [](int port, RoomInPlay&) { expectRefused(port, {hostFrame(1)}, RelayFrame::AlreadyInRoom, true); },
     "already in a room"},
    {"other protocol version", {},
     [](int port, RoomInPlay&) { expectRefused(port, {hostFrame(2)}, RelayFrame::WrongVersion); },
     "wrong protocol version"},
    {"seat sending as the other",
     {},
     [](int port, RoomInPlay&) {
         RelayTestClient liar(port, "10.6.6.6"), victim(port, "10.6.6.7");
         const std::string code = hostRoom(liar);
         joinRoom(victim, liar, code);
         // Relayed is what the relay sends to clients, here built by a client and naming the other
         // seat. It is refused for its type, so the stamp inside has no effect.
         liar.sendBytes({RelayFrame::Relayed, RelayFrame::GuestSeat, 'f', 'a', 'k', 'e'});
         EXPECT_EQ(RelayFrame::Malformed, liar.closeReason());
         // The victim's next frame must be the Left; a faked message passed on before it would be
         // read here instead.
         EXPECT_EQ(RelayFrame::HostSeat, expectFrame(victim, RelayFrame::Left).seat)
             << "nothing stamped as the victim's own seat reaches it, only the liar's leaving";
     },
     "malformed frame"},
    {"message flood", {"--max-messages", "20"},
     [](int port, RoomInPlay&) { expectRefused(port, std::vector<Bytes>(100, payloadFrame(4)), RelayFrame::TooFast, true); },
     "too fast"},
    {"byte flood", {"--max-bytes", "2000"},
     [](int port, RoomInPlay&) { expectRefused(port, std::vector<Bytes>(3, payloadFrame(3000)), RelayFrame::TooFast, true); },
     "too fast"},
    {"wrong codes in a burst", {"--join-attempts", "5"},
     [](int port, RoomInPlay& room) {
         // Five well-formed codes that name no room use up the five attempts. Each try needs a new
         // connection because the relay closes the one before, so the attempts must be counted by
         // address.
         for (const char* wrong : {"AAAAAA", "CCCCCC", "DDDDDD", "EEEEEE", "FFFFFF"}) {
             RelayTestClient guesser(port, "10.6.6.6");
             guesser.send(RelayFrame::join(wrong));
             EXPECT_EQ(RelayFrame::UnknownRoom, guesser.closeReason()) << wrong;
         }
         // The sixth try, with a code that does exist. It asks to watch, which shows that watching
         // draws on the same attempts as joining.
         RelayTestClient lucky(port, "10.6.6.6");
         lucky.send(RelayFrame::watch(room.code.c_str()));
         EXPECT_EQ(RelayFrame::TooManyAttempts, lucky.closeReason()) << "even the right code, once out of attempts";
     },
     "too many codes tried"},
    {"connections from one address", {"--max-per-address", "2"},
     [](int port, RoomInPlay&) {
         RelayTestClient first(port, "10.6.6.6"), second(port, "10.6.6.6"), third(port, "10.6.6.6");
         // The second connection is still within the cap of 2; the room in play comes from other
         // addresses and does not count towards it.
         EXPECT_TRUE(second.connected());
         EXPECT_FALSE(third.connected()) << "the third connection from the address is closed at its upgrade";
     },
     "too many connections from this address"},
    {"connection that never upgrades", {"--handshake-timeout", "1"},
     [](int port, RoomInPlay&) {
         // With no upgrade there is no WebSocket over which to name a reason, so 0 is expected,
         // unlike the next case, which upgrades and is told HandshakeTimeout.
         RelayTestClient bare(port, "", false);
         EXPECT_EQ(0, bare.closeReason());
     },
     "handshake timeout"},
    {"connection that never hosts", {"--handshake-timeout", "1"},
     [](int port, RoomInPlay&) { expectRefused(port, {}, RelayFrame::HandshakeTimeout); }, "handshake timeout"},
    {"seat that stops answering", {"--idle-timeout", "1"},
     [](int port, RoomInPlay& room) {
         RelayTestClient stalled(port, "10.6.6.6"), waiting(port, "10.6.6.7");
         const std::string code = hostRoom(stalled);
         joinRoom(waiting, stalled, code);
         // The stalled side's loop never runs, so it answers no ping; the room in play keeps talking.
         RelayFrame frame;
         Bytes payload;
         // Waits in short steps of 0.1 and lets the room exchange a message after each empty one.
         // Waiting in one go would leave the room's own clients unserved, and they could be
         // dropped as idle too.
         while (!waiting.next(frame, payload, 0.1))
             room.exchange(1);
         EXPECT_EQ(RelayFrame::Left, frame.type);
         EXPECT_EQ(RelayFrame::HostSeat, frame.seat);
     },
     "idle timeout"},
    {"rooms beyond the cap", {"--max-rooms", "1"},
     [](int port, RoomInPlay&) { expectRefused(port, {hostFrame(1)}, RelayFrame::ServerFull); }, "relay full"},
    {"spectators beyond the cap", {"--max-spectators", "1"},
     [](int port, RoomInPlay& room) {
         RelayTestClient first(port, "10.6.6.6"), second(port, "10.6.6.7");
         first.send(RelayFrame::watch(room.code.c_str()));
         // Reading the welcome first makes sure that the one spectator place is taken before the
         // second client asks for it.
         expectFrame(first, RelayFrame::Welcome);
         second.send(RelayFrame::watch(room.code.c_str()));
         EXPECT_EQ(RelayFrame::RoomFull, second.closeReason());
     },
     "room full"},
    {"spectator that talks", {},
     [](int port, RoomInPlay& room) {
         RelayTestClient spectator(port, "10.6.6.6");
         spectator.send(RelayFrame::watch(room.code.c_str()));
         // Read before talking, so that the relay already counts the client as a spectator. No
         // close is expected here: the messages are dropped, and the exchange that follows in the
         // test shows that the seats got none of them.
         expectFrame(spectator, RelayFrame::Welcome);
         for (int i = 0; i < 3; ++i)
             sendText(spectator, "let me play");
     },
     "spectator sent"},
};

// GoogleTest finds this by the argument's type and names the row in messages instead of dumping
// its bytes.
void PrintTo(const BadInput& bad, std::ostream* out) { *out << bad.name; }

class RelayBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(RelayBadInput, IsRefusedAndCountedWhileTheRoomInPlayLosesNothing) {
    const BadInput& bad = GetParam();
    // A relay of its own for each row, so attempts and counts used up by one input do not carry
    // over to the next.
    RelayProcess relay(bad.options);
    ASSERT_NE(0, relay.port()) << relay.output();
    RoomInPlay room(relay.port());
    // The room plays under the row's tight limits too and must stay within them: with 20 messages
    // allowed, each seat sends 5 here and 5 more afterwards.
    room.exchange(5);
    bad.attack(relay.port(), room);
    // Goes on with the numbers where the last exchange stopped, so a message lost or a stray frame
    // slipped in during the bad input fails here.
    room.exchange(5);
    // Searches all output since the start, so a line logged before this point is found too.
    EXPECT_TRUE(relay.waitForOutput(bad.logged)) << "the relay logs '" << bad.logged << "':\n" << relay.output();
}

INSTANTIATE_TEST_SUITE_P(Table, RelayBadInput, testing::ValuesIn(badInputs), CaseName());

} // namespace
