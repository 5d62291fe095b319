#pragma once
// A network duel's link through an online room of a relay (docs/online.md): over a transport
// (RelayTransport), it hosts a room, joins one by its code or watches one, and carries the duel's
// messages in the relay's send and relayed frames. The other side is there once the relay says
// its seat is taken; it is gone when the relay says it left, and the room then waits for the seat
// to be taken again. A join that finds no free seat asks again, on a new connection, a few times
// before the room is said full. Everything from the relay is outside input: each frame decoded
// and checked, a frame budget each game frame; anything wrong fails the link with one line
// saying why.
#include "game/net/DuelLink.h"
#include "game/net/RelayFrame.h"
#include "game/net/RelayPayload.h"
#include "game/net/RelayTransport.h"
#include "game/net/RelayUrl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RelayLink : public DuelLink {
public:
    enum class Mode { Host, Join, Watch };
    static constexpr double connectTimeout = 10.0; // seconds until the relay answers with welcome
    static constexpr int maxFramesPerFrame = 4096; // frames read in one game frame
    // A send frame's payload: below the relay's default frame cap (4096 with the type byte).
    static constexpr size_t maxSendPayload = 4000;
    static constexpr size_t pendingCapacity = 65536; // a gathering's messages, a whole map among them
    // A player who left (or dropped and comes straight back) holds the seat until the relay sees
    // that connection close, which may come a moment after the new one asks: a join that finds
    // both seats taken asks again this often, this many seconds apart.
    static constexpr int seatTries = 5;
    static constexpr double seatRetryPause = 0.5;
    // A new connection to the relay, not yet connected (RelayTransport::create; tests give theirs).
    using TransportSource = std::function<std::unique_ptr<RelayTransport>()>;

    // Connects at once; `code` (Join, Watch) must be a room code (RelayFrame::normalizeCode).
    // gatherSeconds: the longest queued messages wait for the duel to hurry them (a relay's cost
    // is by the frame: NetDuel::gatherSeconds); 0 sends them at every flush.
    RelayLink(TransportSource connections, const RelayUrl& url, Mode mode, const char* code, double now,
              double gatherSeconds);
    ~RelayLink() override;

    bool send(const uint8_t* bytes, size_t size) override;
    bool receive(double now, const uint8_t*& bytes, size_t& size, int& seat) override;
    void flush(double now) override;
    void hurry() override { hurried = true; }
    void close() override;
    LinkState state(double now) const override;
    bool peerLeft() const override { return peerGone; }
    // The room stays open: the next to join takes the seat left free (a new duel, its colour the
    // seat's), and spectators stay for it.
    bool awaitAnotherPeer(DuelWorld& world) override;
    int seat() const override { return role == RelayFrame::Spectator ? -1 : role; }
    bool failure(TextId& notice, std::string& line) const override;
    bool catchingUp() const override { return mode == Mode::Watch && !live; }
    bool room(RoomStatus& status) const override;
    void tellNews(DuelWorld& world) override; // the room's code once the relay gives it
    std::string summary() const override;

    const char* roomCode() const { return code; } // "" until welcomed (or given, to join or watch)
    bool welcomed() const { return role >= 0; }
    long framesSent() const { return framesOut; }
    bool askingAgain() const { return retryAt >= 0; } // in the pause before a join asks again for a seat

private:
    void fail(TextId notice, const std::string& line);
    void askForRoom();
    // A join that found no free seat: closes this connection to ask again after the pause, or
    // fails with `line` after the last try.
    void tryAgainOrFail(const std::string& line);
    bool reconnectWhenDue(double now);                 // false while the pause lasts
    bool takeFrame(const uint8_t* bytes, size_t size); // true when it is a relayed payload to hand out
    void takeWelcome(const RelayFrame& frame);
    void sendPending();

    TransportSource connections;
    std::unique_ptr<RelayTransport> transport;
    RelayUrl url;
    Mode mode;
    char code[RelayFrame::codeLength + 1] = {};
    double startedAt;    // when this connection was made
    double clock;        // the time receive() was last given
    double retryAt = -1; // when to ask again for a seat; -1: not waiting to
    int tries = 1;
    double gatherSeconds;
    double sentAt = -1e9; // when messages last went
    bool hurried = false;
    bool askedForRoom = false; // host, join or watch sent
    int role = -1;             // the relay's role for us once welcomed
    bool seatTaken[2] = {};
    bool peerGone = false;
    int leftSeat = 0; // the seat whose leaving peerGone tells
    bool live = false;
    bool newsTold = false;
    bool failed = false;
    bool closed = false;
    TextId failedNotice = TextId::RelayLost;
    std::string failedLine;

    RelayPayload payload{nullptr, 0, 0}; // the relayed payload being handed out
    int payloadSeat = -1;
    int budget = maxFramesPerFrame;
    std::vector<uint8_t> pending; // messages waiting for the next flush, each after its length
    size_t pendingUsed = 0;
    std::vector<uint8_t> frameOut; // one encoded send frame
    long framesIn = 0, framesOut = 0, messagesIn = 0;
};
