// The game's side of an online room apart from sockets: the relay's address, the duel's messages
// packed into payloads and split again, and the relay link's answers to what a relay sends. The
// transport here hands over frames written by the test (what a real relay says is covered by the
// program tests, against the real relay), except for one race played against the real relay.
#include "game/net/RelayLink.h"
#include "game/net/Datagram.h"
#include "game/net/DuelMessage.h"
#include "game/net/HeadlessDuelWorld.h"
#include "game/net/NetDuel.h"
#include "game/net/RelayPayload.h"
#include "game/net/RelayUrl.h"
#include "relay/RelayProcess.h"
#include "relay/RelayTestClient.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A connection whose incoming frames the test queues and whose sent frames it reads.
class ScriptedTransport : public RelayTransport {
public:
    // Both containers belong to the Room, so the frames and the record of what was sent outlive
    // this transport when the link replaces it with a new one.
    std::deque<Bytes>* incoming;
    std::vector<Bytes>* sent;
    // Open from the start, so a link can talk at once; tests set Connecting or Closed by hand to
    // play a slow or broken connection.
    Status now = Status::Open;
    std::string why = "Connection refused";
    // Owns the bytes that receive hands out. The frame has already left the queue by then, so the
    // pointer given to the link stays good until the next receive overwrites this.
    Bytes current;

    ScriptedTransport(std::deque<Bytes>& in, std::vector<Bytes>& out) : incoming(&in), sent(&out) {}
    void connect(const RelayUrl&) override {}
    void poll() override {}
    Status status() const override { return now; }
    const std::string& error() const override { return why; }
    // Hands over one frame per call, oldest first, and returns false on an empty queue without
    // touching `bytes` or `size`.
    bool receive(const uint8_t*& bytes, size_t& size) override {
        if (incoming->empty()) return false;
        current = incoming->front();
        incoming->pop_front();
        bytes = current.data();
        size = current.size();
        return true;
    }
    // Copies the frame, since the link may reuse its buffer afterwards; a send here succeeds
    // whatever the status is.
    bool send(const uint8_t* bytes, size_t size) override {
        sent->emplace_back(bytes, bytes + size);
        return true;
    }
    // The change of status is the whole effect, which lets a test see that the link closed the
    // connection.
    void close() override { now = Status::Closed; }
};

Bytes encoded(const RelayFrame& frame) {
    // Larger than the 65536 bytes payloadOf can fill, so the biggest payload still has room for
    // the frame around it. The buffer is then cut to the size the encoder returns.
    Bytes out(70000);
    out.resize(encodeRelayFrame(frame, out.data(), out.size()));
    return out;
}

// Packs messages one after the other, each behind a two-byte length with the high byte first: {4}
// and {5, 6} become 0 1 4 0 2 5 6. `used` carries the write position from one append to the next.
Bytes payloadOf(const std::vector<Bytes>& messages) {
    Bytes out(65536);
    size_t used = 0;
    for (const Bytes& m : messages)
        EXPECT_TRUE(RelayPayload::append(m.data(), m.size(), out.data(), out.size(), used));
    out.resize(used);
    return out;
}

// A link over scripted connections: the current one's frames from the relay and every frame sent.
struct Room {
    std::deque<Bytes> fromRelay; // the current connection's: a new one hears nothing of the last's
    std::vector<Bytes> toRelay;
    // Points at the transport the link owns, and is set anew whenever the link asks for a
    // connection. It is good only as long as the link keeps that transport.
    ScriptedTransport* transport = nullptr;
    // How often the link asked for a transport; the first is opened while the link is being
    // constructed, so this is 1 before a test does anything.
    int connections = 0;
    // Declared last and so destroyed first, before the queues its transport points into. A test
    // that moves the link into a NetDuel declares the duel after the room, which keeps the same
    // order.
    std::unique_ptr<RelayLink> link;

    // The default code is in lower case while the tests expect ACDEFG, so they also check that the
    // link turns it to upper case. With a gather time of 0, messages go out at the next flush.
    explicit Room(RelayLink::Mode mode, const char* code = "acdefg", double gatherSeconds = 0) {
        link = std::make_unique<RelayLink>(source(), url(), mode, code, 0.0, gatherSeconds);
    }
    // The factory the link calls for every connection. It captures `this`, so a Room must stay
    // where it was built. Emptying fromRelay means frames for a later connection have to be queued
    // after that connection exists.
    RelayLink::TransportSource source() {
        return [this] {
            fromRelay.clear();
            ++connections;
            auto scripted = std::make_unique<ScriptedTransport>(fromRelay, toRelay);
            transport = scripted.get();
            return scripted;
        };
    }
    // The parse result is not looked at, because the URL test below has this same address as its
    // first row. An empty path becomes "/", which is why the failure lines show the address with a
    // slash at the end.
    static RelayUrl url() {
        RelayUrl url;
        std::string error;
        RelayUrl::parse("ws://127.0.0.1:7777", url, error);
        return url;
    }
    // Every message the link hands out now, with the seat it names.
    std::vector<std::pair<int, Bytes>> messages(double now = 0) {
        // Calling receive is also what makes the link take in queued frames, notice a closed
        // connection and try again after a pause. Many tests therefore call this for its effect
        // and ignore the result. The bytes are copied because the link lends them only for the
        // moment.
        std::vector<std::pair<int, Bytes>> out;
        const uint8_t* bytes;
        size_t size;
        int seat;
        while (link->receive(now, bytes, size, seat))
            out.push_back({seat, Bytes(bytes, bytes + size)});
        return out;
    }
};

// The port defaults to 80 for ws and 443 for wss, and the path to "/"; a query stays part of the
// path. Ports 1 and 65535 are the accepted ends, 0 and 65536 the refused ones, and the
// twenty-digit port is too large for 64 bits, so it must not wrap round into the range.
TEST(RelayUrl, TakesWhatAPlayerWritesAndRefusesTheRest) {
    const struct {
        const char* text;
        bool taken;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"ws://127.0.0.1:7777", true, "127.0.0.1", 7777, "/"},
        {"ws://relay.example.org", true, "relay.example.org", 80, "/"},
        {"wss://relay.example.org/r/2/", true, "relay.example.org", 443, "/r/2/"},
        {"ws://localhost:1/", true, "localhost", 1, "/"},
        {"ws://h:65535/a?b=c", true, "h", 65535, "/a?b=c"},
        {"", false, "", 0, ""},
        {"http://127.0.0.1:7777", false, "", 0, ""},
        {"ws://", false, "", 0, ""},
        {"ws://:7777", false, "", 0, ""},
        {"ws://host:0", false, "", 0, ""},
        {"ws://host:65536", false, "", 0, ""},
        {"ws://host:99999999999999999999", false, "", 0, ""},
        {"ws://host:12ab", false, "", 0, ""},
        {"ws://host:", false, "", 0, ""},
        {"ws://ho st:80", false, "", 0, ""},
        {"ws://host@evil:80", false, "", 0, ""},
        {"ws://host:80/a b", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        RelayUrl url;
        std::string error;
        EXPECT_EQ(RelayUrl::parse(c.text, url, error), c.taken) << c.text << ": " << error;
        if (!c.taken) {
            // A refusal has to say why; the host, port and path of a refused address are not
            // checked, so nothing may rely on them.
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.path, c.path) << c.text;
    }
    RelayUrl url;
    std::string error;
    // A host or a path of 300 characters is too long, and a null text is refused rather than read.
    // The exact limits are not pinned here.
    EXPECT_FALSE(RelayUrl::parse(("ws://" + std::string(300, 'a') + ":1").c_str(), url, error));
    EXPECT_FALSE(RelayUrl::parse(("ws://a:1/" + std::string(300, 'p')).c_str(), url, error));
    EXPECT_FALSE(RelayUrl::parse(nullptr, url, error));
}

TEST(RelayPayload, SplitsWhatWasPackedAndRefusesBrokenLengths) {
    // Sizes 1, 2 and the largest allowed, so the upper limit itself is shown to be accepted.
    const std::vector<Bytes> messages = {{1}, {2, 3}, Bytes(Datagram::maxMessageSize, 9)};
    const Bytes packed = payloadOf(messages);
    RelayPayload reader(packed.data(), packed.size(), Datagram::maxMessageSize);
    const uint8_t* message;
    size_t size;
    for (const Bytes& expected : messages) {
        ASSERT_EQ(reader.next(message, size), RelayPayload::Next::Message);
        EXPECT_EQ(Bytes(message, message + size), expected);
    }
    // A payload that stops exactly after a message is End, which the link must be able to tell
    // from Broken.
    EXPECT_EQ(reader.next(message, size), RelayPayload::Next::End);

    // The lengths read high byte first: {0, 3, 1, 2} promises 3 bytes with 2 left, and 0x04 0x01
    // promises 1025. A length of 0 is refused too, so an empty message cannot be carried.
    const Bytes broken[] = {
        {0},                   // half a length
        {0, 0},                // an empty message
        {0, 3, 1, 2},          // a length past the end
        {0, 1, 7, 0},          // a whole message, then half a length
        {0x04, 0x01, 1},       // above the largest message
        {0xff, 0xff, 1, 2, 3}, // far past the end
    };
    for (const Bytes& bytes : broken) {
        RelayPayload bad(bytes.data(), bytes.size(), Datagram::maxMessageSize);
        RelayPayload::Next next;
        // Whole messages in front of the damage are still handed out: {0, 1, 7, 0} gives the
        // message 7 first and is Broken on the call after it.
        while ((next = bad.next(message, size)) == RelayPayload::Next::Message) {
        }
        EXPECT_EQ(next, RelayPayload::Next::Broken) << bytes.size() << " bytes";
        // Asking again must not resume somewhere inside the damaged bytes and take them for a
        // message.
        EXPECT_EQ(bad.next(message, size), RelayPayload::Next::Broken) << "and stays broken";
    }
    size_t used = 0;
    Bytes small(4);
    const uint8_t three[3] = {1, 2, 3};
    // Two bytes of length and three of message make 5. The failed append leaves `used` at 0, so
    // what was packed before it would still be a whole payload.
    EXPECT_FALSE(RelayPayload::append(three, 3, small.data(), small.size(), used))
        << "5 bytes do not fit in 4";
    EXPECT_EQ(used, 0u);
}

// Follows a host from its request through the welcome, the guest's arrival and an exchange to the
// end. The message sent before there is a room shows that early messages are kept, not lost.
TEST(RelayLink, HostsARoomAndCarriesMessagesOnceTheGuestIsThere) {
    Room room(RelayLink::Mode::Host);
    EXPECT_TRUE(room.messages().empty());
    ASSERT_EQ(room.toRelay.size(), 1u);
    EXPECT_EQ(room.toRelay[0], encoded(RelayFrame::host()));

    const Bytes hello = {1, 2, 3};
    // Accepted though there is no welcome yet: true means that the link has taken the message, not
    // that it has gone out.
    ASSERT_TRUE(room.link->send(hello.data(), hello.size()));
    room.fromRelay.push_back(encoded(RelayFrame::welcome(RelayFrame::HostSeat, "ACDEFG")));
    room.messages();
    // Flushing while no guest is there writes nothing and must not throw away the waiting hello,
    // which is expected in the first send frame below.
    room.link->flush(0);
    EXPECT_EQ(room.link->state(0), LinkState::Waiting);
    EXPECT_EQ(room.toRelay.size(), 1u) << "nothing is sent to a room without a guest";
    HeadlessDuelWorld world;
    // Told twice on purpose: the second call must add nothing, so the world ends with a single
    // notice of the code.
    room.link->tellNews(world);
    room.link->tellNews(world);
    EXPECT_EQ(world.notices, std::vector<std::string>{"Oda kodu: ACDEFG  (rakibe bu kodu verin)"});

    room.fromRelay.push_back(encoded(RelayFrame::joined(1)));
    const Bytes fromGuest = payloadOf({{4}, {5, 6}});
    // One frame with two messages comes out as two. Their seat is -1, since a player hears one
    // other side and needs no seat number; a spectator gets 0 or 1.
    room.fromRelay.push_back(encoded(RelayFrame::relayed(1, fromGuest.data(), fromGuest.size())));
    const auto got = room.messages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<int, Bytes>{-1, {4}}));
    EXPECT_EQ(got[1], (std::pair<int, Bytes>{-1, {5, 6}}));
    EXPECT_EQ(room.link->state(0), LinkState::Connected);
    room.link->flush(0);
    ASSERT_EQ(room.toRelay.size(), 2u);
    const Bytes packed = payloadOf({hello});
    // The hello from before the welcome goes now, packed behind its length, as the second frame
    // after the host request.
    EXPECT_EQ(room.toRelay[1], encoded(RelayFrame::send(packed.data(), packed.size())));

    room.fromRelay.push_back(encoded(RelayFrame::left(1)));
    // A guest's leaving alone puts the link back to Waiting; the room's end right after it makes
    // it Lost. peerLeft then holds the reason and failure stays false, so the player is not given
    // two explanations.
    room.fromRelay.push_back(encoded(RelayFrame::refused(RelayFrame::RoomEnded)));
    room.messages();
    EXPECT_EQ(room.link->state(0), LinkState::Lost);
    EXPECT_TRUE(room.link->peerLeft());
    TextId notice;
    std::string line;
    EXPECT_FALSE(room.link->failure(notice, line)) << "the guest's leaving is the news, not the room's end";
}

// A burst too large for one frame is spread over several without splitting a message between two
// of them.
TEST(RelayLink, CutsALargeFramesWorthIntoSendFramesUnderTheCap) {
    Room room(RelayLink::Mode::Join);
    room.fromRelay.push_back(encoded(RelayFrame::welcome(RelayFrame::GuestSeat, "ACDEFG")));
    room.fromRelay.push_back(encoded(RelayFrame::joined(0)));
    room.messages();
    std::vector<Bytes> parts;
    // Seventeen messages of 1016 bytes, with two bytes of length each, make 17 * 1018 = 17306
    // bytes of payload. Each is filled with its own number, so a swapped or repeated part would
    // show.
    for (int i = 0; i < 17; ++i) { // a whole map's parts in one frame
        parts.push_back(Bytes(1016, uint8_t(i)));
        ASSERT_TRUE(room.link->send(parts.back().data(), parts.back().size()));
    }
    room.link->flush(0);
    // The first frame is the join, so more than two means at least two send frames.
    ASSERT_GT(room.toRelay.size(), 2u);
    std::vector<Bytes> carried;
    for (size_t i = 1; i < room.toRelay.size(); ++i) {
        // One byte beyond the payload cap is allowed for the frame itself.
        EXPECT_LE(room.toRelay[i].size(), RelayLink::maxSendPayload + 1);
        RelayFrame frame;
        ASSERT_TRUE(decodeRelayFrame(room.toRelay[i].data(), room.toRelay[i].size(), frame));
        ASSERT_EQ(frame.type, RelayFrame::Send);
        // The reader starts afresh with each frame, so a message cut across two frames would not
        // come out whole and the comparison below would fail.
        RelayPayload reader(frame.payload, frame.payloadSize, Datagram::maxMessageSize);
        const uint8_t* message;
        size_t size;
        while (reader.next(message, size) == RelayPayload::Next::Message)
            carried.emplace_back(message, message + size);
    }
    EXPECT_EQ(carried, parts) << "every part, in order";
}

// Messages wait to go together (the relay's cost is by the frame) until the duel hurries them or
// the longest wait is over; each send carries all that waited.
TEST(RelayLink, GathersMessagesUntilHurriedOrTheLongestWaitIsOver) {
    // The longest wait is 0.05 s on the clock that the test passes to flush; no real time goes by.
    Room room(RelayLink::Mode::Join, "ACDEFG", 0.05);
    room.fromRelay.push_back(encoded(RelayFrame::welcome(RelayFrame::GuestSeat, "ACDEFG")));
    room.fromRelay.push_back(encoded(RelayFrame::joined(0)));
    room.messages();
    const Bytes message = {1, 2};
    const struct {
        double at;
        bool hurry;
        size_t framesAfter; // the join and the send frames
    } steps[] = {{0.00, false, 2}, {0.02, false, 2}, {0.03, true, 3}, {0.05, false, 3}, {0.08, false, 4}};
    // At 0.00 and 0.02 the messages wait, and at 0.03 the hurry sends all three. At 0.05 a new
    // message waits, as 0.02 s have passed since that send. At 0.08 it is 0.05 s, so both waiting
    // messages go, although the older has waited just 0.03 s. The hurry must not outlast its own
    // flush, or 0.05 would send as well.
    for (const auto& step : steps) {
        ASSERT_TRUE(room.link->send(message.data(), message.size()));
        if (step.hurry) room.link->hurry();
        room.link->flush(step.at);
        EXPECT_EQ(room.toRelay.size(), step.framesAfter) << "at " << step.at << " s";
    }
    RelayFrame last;
    ASSERT_TRUE(decodeRelayFrame(room.toRelay.back().data(), room.toRelay.back().size(), last));
    // The messages of 0.05 and 0.08 with their lengths: 2 * (2 + 2) = 8 bytes.
    EXPECT_EQ(last.payloadSize, 2 * (RelayPayload::lengthSize + message.size())) << "what waited went along";
}

// A spectator hears two players, so each message has to come with the seat it is from. It counts
// as catching up from before the welcome until the relay's live frame, even when the past has
// already been read.
TEST(RelayLink, ASpectatorGetsBothSeatsAndCatchesUpUntilLive) {
    Room room(RelayLink::Mode::Watch);
    room.messages();
    ASSERT_EQ(room.toRelay.size(), 1u);
    EXPECT_EQ(room.toRelay[0], encoded(RelayFrame::watch("ACDEFG")));
    EXPECT_TRUE(room.link->catchingUp());
    const Bytes blue = payloadOf({{1}}), red = payloadOf({{2}});
    room.fromRelay.push_back(encoded(RelayFrame::welcome(RelayFrame::Spectator, "ACDEFG")));
    room.fromRelay.push_back(encoded(RelayFrame::relayed(0, blue.data(), blue.size())));
    room.fromRelay.push_back(encoded(RelayFrame::relayed(1, red.data(), red.size())));
    const auto past = room.messages();
    ASSERT_EQ(past.size(), 2u);
    EXPECT_EQ(past[0].first, 0);
    EXPECT_EQ(past[1].first, 1);
    EXPECT_TRUE(room.link->catchingUp());
    room.fromRelay.push_back(encoded(RelayFrame::live()));
    room.messages();
    EXPECT_FALSE(room.link->catchingUp());
    const Bytes anything = {7};
    // Unlike a host, whose early messages are kept, a spectator has its messages refused outright.
    EXPECT_FALSE(room.link->send(anything.data(), anything.size())) << "a spectator says nothing";
}

// Encodes one duel message into a buffer of the largest size and cuts it to what was written,
// ready for payloadOf.
Bytes duelMessage(const DuelMessage& message) {
    Bytes out(maxDuelMessageSize);
    out.resize(encodeDuelMessage(message, out.data(), out.size()));
    return out;
}

// A late spectator whose whole past (and its end) comes in one frame runs all of it at once,
// unseen, instead of trailing the players by as long as the past lasted.
TEST(RelayLink, ASpectatorsWholePastInOneFrameIsRunAtOnce) {
    Room room(RelayLink::Mode::Watch);
    // The number of ticks both players have completed before the spectator arrives; the world
    // records one hash per tick run, which is how the test counts them.
    const uint32_t past = 600;
    // Blue's past holds the session that starts the duel; red's is a hello and a frontier. Both
    // frontiers reach tick 600, so nothing holds the spectator back before it.
    const Bytes blue =
        payloadOf({duelMessage(DuelMessage::hello(0, 0)), duelMessage(DuelMessage::session(7, WorldRules())),
                   duelMessage(DuelMessage::frontier(past))});
    const Bytes red =
        payloadOf({duelMessage(DuelMessage::hello(1, 0)), duelMessage(DuelMessage::frontier(past))});
    room.fromRelay.push_back(encoded(RelayFrame::welcome(RelayFrame::Spectator, "ACDEFG")));
    room.fromRelay.push_back(encoded(RelayFrame::relayed(0, blue.data(), blue.size())));
    room.fromRelay.push_back(encoded(RelayFrame::relayed(1, red.data(), red.size())));
    room.fromRelay.push_back(encoded(RelayFrame::live()));
    NetDuel duel(NetDuel::spectator, 100);
    // The duel now owns the link and room.link is empty. The transport still reads room.fromRelay
    // and writes room.toRelay, so the test goes on through those.
    duel.openOn(std::move(room.link));
    HeadlessDuelWorld world;
    // A single frame at time 0 has to take in the past and run 600 ticks. Pacing them by the clock
    // would leave the spectator behind for good.
    duel.frame(0, 1, world);
    EXPECT_TRUE(duel.playing());
    EXPECT_EQ(world.hashes.size(), size_t(past)) << "every tick of the past, in the frame it came";
    // The spectator's own keys and menu move nothing and say nothing.
    for (const WorldInput& input :
         {WorldInput::keyDown(0, Fire), WorldInput::keyDown(1, Fire), WorldInput::startRound(BombRound)})
        duel.submit(input);
    duel.submitMap("anything");
    // Another frame with nothing new from the players: the count must stay at 600, for the
    // spectator may not run ahead of what they sent.
    duel.frame(0.01, 1, world);
    EXPECT_EQ(world.hashes.size(), size_t(past)) << "and none beyond what the players sent";
    // Both seats move their frontier to tick 700, which frees 100 more ticks; the ten frames that
    // follow run them.
    const Bytes later = payloadOf({duelMessage(DuelMessage::frontier(past + 100))});
    for (int seat = 0; seat < 2; ++seat)
        room.fromRelay.push_back(encoded(RelayFrame::relayed(seat, later.data(), later.size())));
    for (int frame = 0; frame < 10; ++frame)
        duel.frame(0.02 + frame * 0.01, 30, world);
    EXPECT_EQ(world.hashes.size(), size_t(past + 100)) << "live ticks run as the players send them";
    // Neither the keys nor the round submitted above may reach the world, or it would part from
    // the players' worlds.
    EXPECT_EQ(world.inputsApplied, 0) << "nothing the spectator pressed reached its world";
    EXPECT_TRUE(room.toRelay.size() == 1) << "a spectator sends only its watch";
}

// The duel messages of every send frame the link wrote from `first` on, by kind.
std::vector<int> sentKinds(const std::vector<Bytes>& frames, size_t first) {
    // `first` is an index into the sent frames, so a caller can pass the size noted earlier and
    // see just what was written since. Frames other than sends, such as the join, and messages
    // that do not decode are passed over.
    std::vector<int> kinds;
    for (size_t i = first; i < frames.size(); ++i) {
        RelayFrame frame;
        if (!decodeRelayFrame(frames[i].data(), frames[i].size(), frame) || frame.type != RelayFrame::Send)
            continue;
        RelayPayload reader(frame.payload, frame.payloadSize, Datagram::maxMessageSize);
        const uint8_t* bytes;
        size_t size;
        DuelMessage message;
        while (reader.next(bytes, size) == RelayPayload::Next::Message)
            if (decodeDuelMessage(bytes, size, message)) kinds.push_back(message.kind);
    }
    return kinds;
}

// When the other seat is left the room waits: the one who stays is told once and sends nothing,
// what the room still carries of the last duel is dropped, and the seat taken again starts a new
// duel with the newcomer's hello.
TEST(RelayLink, ASeatLeftFreeIsTakenAgainForANewDuel) {
    Room room(RelayLink::Mode::Host);
    NetDuel duel(0, 100);
    // openOn takes the ownership away, so this plain pointer is kept for asking the link's state
    // later; it holds good while the duel keeps the link.
    RelayLink* link = room.link.get();
    duel.openOn(std::move(room.link));
    HeadlessDuelWorld world;
    world.mapText = "map";
    const Bytes redHello = payloadOf({duelMessage(DuelMessage::hello(1, 0))});
    const Bytes redFrontier = payloadOf({duelMessage(DuelMessage::frontier(40))});
    room.fromRelay.push_back(encoded(RelayFrame::welcome(RelayFrame::HostSeat, "ACDEFG")));
    room.fromRelay.push_back(encoded(RelayFrame::joined(1)));
    room.fromRelay.push_back(encoded(RelayFrame::relayed(1, redHello.data(), redHello.size())));
    duel.frame(0, 1, world);
    duel.frame(0.01, 1, world);
    ASSERT_TRUE(duel.playing());

    // Red leaves, and a frontier of the old duel still follows. Were it taken in, it would count
    // for a duel that is over.
    room.fromRelay.push_back(encoded(RelayFrame::left(1)));
    room.fromRelay.push_back(encoded(RelayFrame::relayed(1, redFrontier.data(), redFrontier.size())));
    duel.frame(0.02, 1, world);
    EXPECT_FALSE(duel.playing());
    // The one who stays goes back to the menu and is told of the wait, instead of seeing the link
    // fail.
    EXPECT_TRUE(world.backAtMenu);
    EXPECT_EQ(world.notices.back(), "Rakip cikti. ACDEFG odasi yeni rakibi bekliyor...");
    // Marks the end of the first duel's traffic. It serves twice: to show that five idle frames
    // add nothing, and to read the second duel's messages without the first one's.
    const size_t sentBefore = room.toRelay.size();
    for (int frame = 0; frame < 5; ++frame)
        duel.frame(0.03 + frame * 0.01, 1, world);
    EXPECT_EQ(room.toRelay.size(), sentBefore) << "nothing goes to a free seat";
    // Waiting, not Lost: the connection and the room live on, which is what allows a second duel
    // on the same link.
    EXPECT_EQ(link->state(0), LinkState::Waiting);

    // The newcomer: the room's stale frontier first (before its hello: dropped), then its hello.
    room.fromRelay.push_back(encoded(RelayFrame::joined(1)));
    room.fromRelay.push_back(encoded(RelayFrame::relayed(1, redFrontier.data(), redFrontier.size())));
    room.fromRelay.push_back(encoded(RelayFrame::relayed(1, redHello.data(), redHello.size())));
    duel.frame(0.1, 1, world);
    EXPECT_TRUE(duel.playing()) << "a new duel with the newcomer";
    // Read from the mark on, so the Hello and Session found here belong to the second duel. The
    // hello must come before the session, or the newcomer would get a duel from someone not yet
    // introduced.
    const std::vector<int> kinds = sentKinds(room.toRelay, sentBefore);
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], DuelMessage::Hello) << "the newcomer hears who waits first";
    EXPECT_EQ(kinds[1], DuelMessage::Session);
    // Counted over the whole test, so a notice repeated in the idle frames or at the newcomer's
    // arrival would be caught.
    EXPECT_EQ(std::count(world.notices.begin(), world.notices.end(),
                         "Rakip cikti. ACDEFG odasi yeni rakibi bekliyor..."),
              1)
        << "told once";
}

// A guest takes the seat the room has free: the host's left free makes it blue, which chooses.
TEST(RelayLink, AGuestGivenTheHostsSeatPlaysBlue) {
    Room room(RelayLink::Mode::Join);
    // The duel is made for side 1, as a guest normally is; the welcome to the host's seat has to
    // overrule that.
    NetDuel duel(1, 100);
    duel.openOn(std::move(room.link));
    HeadlessDuelWorld world;
    world.mapText = "map";
    const Bytes redHello = payloadOf({duelMessage(DuelMessage::hello(1, 0))});
    room.fromRelay.push_back(encoded(RelayFrame::welcome(RelayFrame::HostSeat, "ACDEFG")));
    room.fromRelay.push_back(encoded(RelayFrame::joined(1)));
    room.fromRelay.push_back(encoded(RelayFrame::relayed(1, redHello.data(), redHello.size())));
    duel.frame(0, 1, world);
    duel.frame(0.01, 1, world);
    // The side follows the seat the relay gave, not the one the duel was built with.
    EXPECT_EQ(duel.side(), 0);
    EXPECT_TRUE(duel.playing());
    // Starts at 1 to leave out the join, the first frame written.
    const std::vector<int> kinds = sentKinds(room.toRelay, 1);
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], DuelMessage::Hello);
    EXPECT_EQ(kinds[1], DuelMessage::Session) << "blue starts the duel";
}

// Whatever goes wrong ends the link with its own notice and line, once.
TEST(RelayLink, EveryFailureIsOneNoticeAndOneLine) {
    // A well-formed payload, wrong only by when or from which seat it comes; halfLength below is
    // wrong in itself. The two lead to different notices, as the first is the relay's doing and
    // the second the other player's.
    const Bytes junk = payloadOf({{1}});
    const Bytes halfLength = {0};
    const struct {
        const char* name;
        // The full room is tried with Watch because a join would not fail yet: it asks again on a
        // new connection.
        RelayLink::Mode mode;
        std::vector<Bytes> frames;
        bool closes; // the transport closes after the frames
        TextId notice;
        // The start of the expected line. The row for too many codes stops after "refused: ",
        // which leaves the rest of the wording open.
        const char* line;
    } cases[] = {
        {"unknown room",
         RelayLink::Mode::Join,
         {encoded(RelayFrame::refused(RelayFrame::UnknownRoom))},
         false,
         TextId::RoomUnknown,
         "online: the relay knows no room ACDEFG"},
        {"room full",
         RelayLink::Mode::Watch,
         {encoded(RelayFrame::refused(RelayFrame::RoomFull))},
         false,
         TextId::RoomFull,
         "online: room ACDEFG is full"},
        {"too many codes",
         RelayLink::Mode::Join,
         {encoded(RelayFrame::refused(RelayFrame::TooManyAttempts))},
         false,
         TextId::RelayRefused,
         "online: the relay refused: "},
        {"hosting in the guest's seat",
         RelayLink::Mode::Host,
         {encoded(RelayFrame::welcome(RelayFrame::GuestSeat, "ACDEFG"))},
         false,
         TextId::RoomFull,
         "online: room ACDEFG has no free seat for blue"},
        {"the room closed",
         RelayLink::Mode::Host,
         {encoded(RelayFrame::welcome(0, "ACDEFG")), encoded(RelayFrame::refused(RelayFrame::RoomEnded))},
         false,
         TextId::RoomEnded,
         "online: room ACDEFG has closed"},
        {"welcomed twice",
         RelayLink::Mode::Host,
         {encoded(RelayFrame::welcome(0, "ACDEFG")), encoded(RelayFrame::welcome(0, "ACDEFG"))},
         false,
         TextId::RelayLost,
         "online: the relay welcomed us twice"},
        {"a broken frame",
         RelayLink::Mode::Host,
         {{0x81, 0}},
         false,
         TextId::RelayLost,
         "online: the relay sent a broken frame"},
        {"a game's frame",
         RelayLink::Mode::Host,
         {encoded(RelayFrame::host())},
         false,
         TextId::RelayLost,
         "online: the relay sent a frame only games send"},
        {"a payload before welcome",
         RelayLink::Mode::Host,
         {encoded(RelayFrame::relayed(1, junk.data(), junk.size()))},
         false,
         TextId::RelayLost,
         "online: the relay sent a payload out of turn"},
        {"our own seat's payload",
         RelayLink::Mode::Host,
         {encoded(RelayFrame::welcome(0, "ACDEFG")),
          encoded(RelayFrame::relayed(0, junk.data(), junk.size()))},
         false,
         TextId::RelayLost,
         "online: the relay sent a payload out of turn"},
        {"a broken payload",
         RelayLink::Mode::Host,
         {encoded(RelayFrame::welcome(0, "ACDEFG")),
          encoded(RelayFrame::relayed(1, halfLength.data(), halfLength.size()))},
         false,
         TextId::PeerSentBrokenMessage,
         "online: the other side sent a broken payload"},
        {"unreachable",
         RelayLink::Mode::Host,
         {},
         true,
         TextId::RelayUnreachable,
         "online: the relay at ws://127.0.0.1:7777/ cannot be reached (Connection refused)"},
        {"lost",
         RelayLink::Mode::Host,
         {encoded(RelayFrame::welcome(0, "ACDEFG"))},
         true,
         TextId::RelayLost,
         "online: the connection to the relay was lost (Connection refused)"},
    };
    for (const auto& c : cases) {
        Room room(c.mode);
        for (const Bytes& frame : c.frames)
            room.fromRelay.push_back(frame);
        room.messages();
        // Closed after the first call has taken in the frames, so the welcome counts before the
        // connection goes. That makes the difference between the last two rows: without a welcome
        // the relay is unreachable, with one it is lost.
        if (c.closes) room.transport->now = RelayTransport::Status::Closed;
        // Lets the link notice the close. For rows that have already failed it shows that another
        // call does not change the result.
        room.messages();
        EXPECT_EQ(room.link->state(0), LinkState::Lost) << c.name;
        TextId notice;
        std::string line;
        ASSERT_TRUE(room.link->failure(notice, line)) << c.name;
        EXPECT_EQ(notice, c.notice) << c.name;
        // rfind from position 0 can match there alone, so this asks whether the line starts with
        // the expected text.
        EXPECT_EQ(line.rfind(c.line, 0), 0u) << c.name << ": " << line;
        // A failure must not pass for the other player's leaving, which has its own news.
        EXPECT_FALSE(room.link->peerLeft()) << c.name;
    }
}

// What the menu and the heads-up display are told of the room: its code once known, whether it is
// watched, whether a seat waits for a player and whether both seats are taken.
TEST(RelayLink, SaysWhichRoomItIsInAndWhetherASeatWaits) {
    using Mode = RelayLink::Mode;
    const Bytes welcomeHost = encoded(RelayFrame::welcome(RelayFrame::HostSeat, "ACDEFG"));
    const Bytes welcomeSpectator = encoded(RelayFrame::welcome(RelayFrame::Spectator, "ACDEFG"));
    const Bytes joinedBlue = encoded(RelayFrame::joined(0)), joinedRed = encoded(RelayFrame::joined(1));
    const Bytes live = encoded(RelayFrame::live());
    const struct {
        const char* name;
        Mode mode;
        std::vector<Bytes> frames;
        // False once the link is lost; the columns after it are then not compared.
        bool inRoom;
        // Empty for a host until the welcome brings the code. A join or a watch knows its code
        // from the start, as it asked with it.
        const char* code;
        // Not simply the opposite of `full`: both are false while a request is still open, because
        // nobody can say yet who sits there. A host welcomed alone has a free seat, and its
        // guest's arrival turns the two round.
        bool seatFree;
        bool full;
    } cases[] = {
        {"a host being opened", Mode::Host, {}, true, "", false, false},
        {"a host waiting", Mode::Host, {welcomeHost}, true, "ACDEFG", true, false},
        {"a host with its guest", Mode::Host, {welcomeHost, joinedRed}, true, "ACDEFG", false, true},
        {"a host whose guest left",
         Mode::Host,
         {welcomeHost, joinedRed, encoded(RelayFrame::left(1))},
         true,
         "ACDEFG",
         true,
         false},
        {"a guest asking", Mode::Join, {}, true, "ACDEFG", false, false},
        {"a guest with its host",
         Mode::Join,
         {encoded(RelayFrame::welcome(RelayFrame::GuestSeat, "ACDEFG")), joinedBlue},
         true,
         "ACDEFG",
         false,
         true},
        {"a spectator asking", Mode::Watch, {}, true, "ACDEFG", false, false},
        {"watching a duel",
         Mode::Watch,
         {welcomeSpectator, joinedBlue, joinedRed, live},
         true,
         "ACDEFG",
         false,
         true},
        {"watching a room that waits",
         Mode::Watch,
         {welcomeSpectator, joinedBlue, live},
         true,
         "ACDEFG",
         true,
         false},
        {"watching a room a player left",
         Mode::Watch,
         {welcomeSpectator, joinedBlue, joinedRed, live, encoded(RelayFrame::left(0))},
         true,
         "ACDEFG",
         true,
         false},
        {"a room lost",
         Mode::Host,
         {welcomeHost, encoded(RelayFrame::refused(RelayFrame::RoomEnded))},
         false,
         "",
         false,
         false},
    };
    for (const auto& c : cases) {
        Room room(c.mode);
        for (const Bytes& frame : c.frames)
            room.fromRelay.push_back(frame);
        room.messages();
        RoomStatus status;
        // Asks for the return value before reading `status`, which is of use only when the link is
        // in a room.
        ASSERT_EQ(room.link->room(status), c.inRoom) << c.name;
        if (!c.inRoom) continue;
        EXPECT_STREQ(status.code, c.code) << c.name;
        EXPECT_EQ(status.watching, c.mode == Mode::Watch) << c.name;
        EXPECT_EQ(status.seatFree, c.seatFree) << c.name;
        EXPECT_EQ(status.full, c.full) << c.name;
    }
}

// What the relay says to a join that finds both seats taken: it watches, or it is refused when
// the spectators are full too.
const struct {
    const char* name;
    // Everything the relay sends on one such connection. The first answer looks like a successful
    // welcome, so a join has to judge by the role it was given and not by the welcome itself.
    std::vector<Bytes> frames;
} noFreeSeat[] = {
    {"welcomed as a spectator",
     {encoded(RelayFrame::welcome(RelayFrame::Spectator, "ACDEFG")), encoded(RelayFrame::joined(0)),
      encoded(RelayFrame::joined(1)), encoded(RelayFrame::live())}},
    {"refused as full", {encoded(RelayFrame::refused(RelayFrame::RoomFull))}},
};

// The seat of one who just left is held until the relay sees that connection close: a join that
// finds none free closes its connection and asks again on a new one after a pause, and takes the
// seat freed meanwhile.
TEST(RelayLink, AJoinThatFindsNoFreeSeatAsksAgainOnANewConnection) {
    // Both answers must lead to the same course: no failure, a closed connection, a pause and then
    // a new try.
    for (const auto& c : noFreeSeat) {
        Room room(RelayLink::Mode::Join);
        room.messages(0);
        for (const Bytes& frame : c.frames)
            room.fromRelay.push_back(frame);
        // Time 0.1 is when the link learns that there is no seat, so the pause is counted from
        // here and not from the link's start.
        room.messages(0.1);
        TextId notice;
        std::string line;
        EXPECT_FALSE(room.link->failure(notice, line)) << c.name << ": " << line;
        EXPECT_EQ(room.transport->now, RelayTransport::Status::Closed)
            << c.name << ": the seatless connection closes";
        // Waiting rather than Lost, so whoever looks at the link does not give the room up during
        // the pause.
        EXPECT_EQ(room.link->state(0.1), LinkState::Waiting) << c.name;
        // A hundredth of a second short of the pause, there must still be one connection.
        room.messages(0.1 + RelayLink::seatRetryPause - 0.01);
        EXPECT_EQ(room.connections, 1) << c.name << ": not before the pause";

        room.messages(0.1 + RelayLink::seatRetryPause);
        // ASSERT, because the frames queued below are meant for the second connection; on the
        // first they would test nothing.
        ASSERT_EQ(room.connections, 2) << c.name;
        EXPECT_EQ(room.toRelay.back(), encoded(RelayFrame::join("ACDEFG"))) << c.name;
        room.fromRelay.push_back(encoded(RelayFrame::welcome(RelayFrame::GuestSeat, "ACDEFG")));
        room.fromRelay.push_back(encoded(RelayFrame::joined(0)));
        room.messages(0.7);
        // The old answers are gone with the old connection: the link is now a guest in seat 1, not
        // a spectator.
        EXPECT_EQ(room.link->seat(), 1) << c.name;
        EXPECT_EQ(room.link->state(0.7), LinkState::Connected) << c.name;
        EXPECT_FALSE(room.link->failure(notice, line)) << c.name;
    }
}

// Only after the last try, a couple of seconds on, is the room said full: one line, and no more
// connections. A watch or a host is told at once.
TEST(RelayLink, ARoomWithNoFreeSeatOnEveryTryIsSaidFullOnce) {
    // In the order of noFreeSeat: a join turned into a spectator reads "has no free seat", a
    // refused one "is full".
    const char* const lines[] = {"online: room ACDEFG has no free seat", "online: room ACDEFG is full"};
    for (size_t k = 0; k < std::size(noFreeSeat); ++k) {
        Room room(RelayLink::Mode::Join);
        TextId notice;
        std::string line;
        double now = 0;
        // `greeted` counts the connections that have been given their answer, `told` the steps at
        // which failure reported.
        int told = 0, greeted = 0;
        // Ten seconds of made-up time in steps of 0.05 s. It runs on well past the failure to show
        // that no further connection follows.
        for (; now < 10; now += 0.05) {
            // Answers are queued after a connection has been opened, since opening one empties the
            // queue.
            for (; greeted < room.connections; ++greeted) // each new connection finds the room as full
                for (const Bytes& frame : noFreeSeat[k].frames)
                    room.fromRelay.push_back(frame);
            room.messages(now);
            // The checks inside run at the first report alone, when `now` is still the moment of
            // giving up.
            if (room.link->failure(notice, line) && told++ == 0) {
                EXPECT_EQ(room.connections, RelayLink::seatTries) << noFreeSeat[k].name;
                // Several tries have one pause fewer between them: three tries, for example, would
                // take at least two pauses.
                EXPECT_GE(now, (RelayLink::seatTries - 1) * RelayLink::seatRetryPause) << noFreeSeat[k].name;
                EXPECT_LT(now, 3.0) << noFreeSeat[k].name << ": a couple of seconds";
            }
        }
        ASSERT_GT(told, 0) << noFreeSeat[k].name;
        EXPECT_EQ(notice, TextId::RoomFull) << noFreeSeat[k].name;
        EXPECT_EQ(line, lines[k]) << noFreeSeat[k].name;
        EXPECT_EQ(room.connections, RelayLink::seatTries) << noFreeSeat[k].name << ": none after the last";
        EXPECT_EQ(room.link->state(now), LinkState::Lost) << noFreeSeat[k].name;
    }
    // The same refusal that makes a join try again ends these two at once, on their first
    // connection.
    for (RelayLink::Mode mode : {RelayLink::Mode::Watch, RelayLink::Mode::Host}) {
        Room room(mode);
        room.fromRelay.push_back(encoded(RelayFrame::refused(RelayFrame::RoomFull)));
        room.messages(0);
        TextId notice;
        std::string line;
        EXPECT_TRUE(room.link->failure(notice, line)) << "a watch or a host has no seat to wait for";
        EXPECT_EQ(room.connections, 1);
    }
}

// Polls the link (its clock standing at `now`) until `condition` holds; false after a minute.
bool pollUntil(RelayLink& link, double now, const std::function<bool()>& condition) {
    // The deadline runs on real time because a real relay answers at its own pace, while the
    // link's clock stands still. A pause inside the link therefore ends when the test passes a
    // later `now`, not by waiting longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        const uint8_t* bytes;
        size_t size;
        int seat;
        // Messages are dropped; the loop is there to make the link take in what has arrived.
        while (link.receive(now, bytes, size, seat)) {
        }
        link.flush(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, so a condition that came true in the last round before the deadline still
    // counts.
    return condition();
}

// The race as players met it, on the real relay: a guest comes back while its old connection
// still holds red's seat. Its join is turned away (watching) and waits; once the relay has seen
// the old connection close, the next try takes the seat.
TEST(RelayLinkOnARealRelay, AGuestBackBeforeItsOldConnectionIsGoneTakesTheSeatOnTheNextTry) {
    RelayProcess relay;
    ASSERT_GT(relay.port(), 0) << relay.output();
    RelayTestClient host(relay.port()), oldGuest(relay.port());
    RelayFrame frame;
    RelayTestClient::Bytes payload;
    host.send(RelayFrame::host());
    ASSERT_TRUE(host.next(frame, payload) && frame.type == RelayFrame::Welcome);
    const std::string code = frame.code;
    oldGuest.send(RelayFrame::join(code.c_str()));
    // The old guest must be seated before the link connects, or the link would find the seat free
    // and there would be no race.
    ASSERT_TRUE(oldGuest.next(frame, payload) && frame.role == RelayFrame::GuestSeat);
    // Takes the old guest's arrival off the host's queue, so that the next frame the host reads is
    // about its leaving.
    ASSERT_TRUE(host.next(frame, payload) && frame.type == RelayFrame::Joined);

    RelayUrl url;
    std::string error;
    ASSERT_TRUE(RelayUrl::parse(("ws://127.0.0.1:" + std::to_string(relay.port())).c_str(), url, error));
    // Uses the real transport, with the link's clock starting at 0 and no gathering of messages.
    RelayLink guest(&RelayTransport::create, url, RelayLink::Mode::Join, code.c_str(), 0, 0);
    // The clock is held at 0, so the link stays in its pause and cannot try again before the old
    // connection is closed.
    ASSERT_TRUE(pollUntil(guest, 0, [&] { return guest.askingAgain(); }))
        << "turned away while the seat is held";
    TextId notice;
    std::string line;
    EXPECT_FALSE(guest.failure(notice, line)) << line;

    oldGuest.close();
    // Waiting for the host to hear of it proves that the relay has freed the seat. Without this
    // step the next try could come too early and be turned away again.
    ASSERT_TRUE(host.next(frame, payload) && frame.type == RelayFrame::Left) << "the relay saw it go";
    // The link was turned away at time 0, so this `now` is the exact end of its pause and the
    // second try starts at once.
    ASSERT_TRUE(pollUntil(guest, RelayLink::seatRetryPause, [&] { return guest.welcomed(); }));
    EXPECT_EQ(guest.seat(), RelayFrame::GuestSeat);
    EXPECT_FALSE(guest.failure(notice, line)) << line;
    ASSERT_TRUE(host.next(frame, payload));
    EXPECT_EQ(frame.type, RelayFrame::Joined) << "the host hears the guest back";
}

TEST(RelayLink, ARelayThatNeverAnswersIsUnreachableAfterTheTimeout) {
    Room room(RelayLink::Mode::Host);
    // Set before the link is first asked for messages; the transport already exists, as the link
    // opened it when it was built.
    room.transport->now = RelayTransport::Status::Connecting;
    // The line expected below names 10 s, so the two calls stand at 9 s and 11 s: still waiting at
    // the first, given up at the second.
    room.messages(RelayLink::connectTimeout - 1);
    EXPECT_EQ(room.link->state(0), LinkState::Waiting);
    room.messages(RelayLink::connectTimeout + 1);
    TextId notice;
    std::string line;
    ASSERT_TRUE(room.link->failure(notice, line));
    EXPECT_EQ(notice, TextId::RelayUnreachable);
    // Compared whole: this line ends with the time limit, not with the transport's error as an
    // unreachable relay's otherwise does.
    EXPECT_EQ(line, "online: the relay at ws://127.0.0.1:7777/ did not answer within 10 s");
}

} // namespace
