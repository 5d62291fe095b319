/*
 * Carries a duel's messages over a relay connection: it asks for a room once the transport opens,
 * turns the relay's frames into room state and messages, and gathers outgoing messages into larger
 * frames. receive() does the incoming work and hands out one message per call, so a caller repeats
 * it until it returns false. flush() sends what send() queued and renews the frame budget that
 * receive() spends; without it, reading would in time stop. The first failure closes the link for
 * good and is kept for failure(). When the peer's seat empties, reading pauses until
 * awaitAnotherPeer() clears the ended duel's state.
 */
#include "game/net/RelayLink.h"

#include "game/net/Datagram.h"
#include "game/net/DuelWorld.h"

#include <algorithm>
#include <cstdio>

namespace {

// Indexed by Mode, so the order must stay Host, Join, Watch. takeWelcome() does not consult the
// Join entry, since a guest may be given either seat.
const int expectedRole[3] = {RelayFrame::HostSeat, RelayFrame::GuestSeat, RelayFrame::Spectator};
const char* const roleNames[3] = {"blue", "red", "a spectator"};

} // namespace

// The parameter has been moved from by the time the transport is made, so the member is called
// instead; that works only while connections is declared before transport. frameOut has room for
// the type byte and a full payload, 4001 bytes.
RelayLink::RelayLink(TransportSource connections, const RelayUrl& url, Mode mode, const char* roomCode,
                     double now, double gatherSeconds)
    : connections(std::move(connections)), transport(this->connections()), url(url), mode(mode),
      startedAt(now), clock(now), gatherSeconds(std::max(gatherSeconds, 0.0)), pending(pendingCapacity),
      frameOut(maxSendPayload + 1) {
    if (mode != Mode::Host) RelayFrame::normalizeCode(roomCode, code);
    transport->connect(url);
}

RelayLink::~RelayLink() {
    close();
}

void RelayLink::fail(TextId notice, const std::string& line) {
    // Only the first failure is kept, so a later one cannot replace the line that names the cause.
    if (failed) return;
    failed = true;
    failedNotice = notice;
    failedLine = "online: " + line;
    close();
}

bool RelayLink::failure(TextId& notice, std::string& line) const {
    if (!failed) return false;
    notice = failedNotice;
    line = failedLine;
    return true;
}

LinkState RelayLink::state(double) const {
    if (failed || peerGone) return LinkState::Lost;
    // A spectator has role 2 and so looks at seat 0, as the guest does: it counts as connected
    // once blue is seated.
    const int peerSeat = role == RelayFrame::HostSeat ? 1 : 0;
    return welcomed() && seatTaken[peerSeat] ? LinkState::Connected : LinkState::Waiting;
}

bool RelayLink::send(const uint8_t* bytes, size_t size) {
    if (mode == Mode::Watch || failed) return false;
    // This only queues, even before the peer is there; flush() holds the bytes until the link is
    // connected. Each message takes two bytes more than its size, and one that no longer fits is
    // refused whole.
    return RelayPayload::append(bytes, size, pending.data(), pending.size(), pendingUsed);
}

bool RelayLink::receive(double now, const uint8_t*& bytes, size_t& size, int& seat) {
    if (failed || closed) return false;
    // Kept for tryAgainOrFail(), which is reached through takeFrame() and is given no time of its
    // own.
    clock = now;
    if (!reconnectWhenDue(now)) return false;
    transport->poll();
    askForRoom();
    // The payload in hand is read to its end before another frame is taken, because it points into
    // bytes the transport keeps valid only until its next receive().
    while (!failed && retryAt < 0) {
        switch (payload.next(bytes, size)) {
        case RelayPayload::Next::Message:
            seat = payloadSeat;
            ++messagesIn;
            return true;
        case RelayPayload::Next::Broken:
            fail(TextId::PeerSentBrokenMessage, "the other side sent a broken payload");
            return false;
        case RelayPayload::Next::End:
            break;
        }
        const uint8_t* frame;
        size_t frameSize;
        // After a seat's leaving the rest waits until the duel knows (awaitAnotherPeer).
        if (budget <= 0 || peerGone || !transport->receive(frame, frameSize)) break;
        --budget;
        ++framesIn;
        takeFrame(frame, frameSize);
    }
    if (failed || retryAt >= 0) return false;
    // Looked at only after the loop, so that a refusal which arrived just before the close is
    // taken first and gives its own reason.
    if (transport->status() == RelayTransport::Status::Closed) {
        if (welcomed())
            fail(TextId::RelayLost, "the connection to the relay was lost (" + transport->error() + ")");
        else
            fail(TextId::RelayUnreachable,
                 "the relay at " + url.text() + " cannot be reached (" + transport->error() + ")");
    } else if (!welcomed() && now - startedAt > connectTimeout) {
        // startedAt is set anew for each connection, so every try has its own ten seconds.
        fail(TextId::RelayUnreachable, "the relay at " + url.text() + " did not answer within " +
                                           std::to_string(int(connectTimeout)) + " s");
    }
    return false;
}

void RelayLink::askForRoom() {
    if (askedForRoom || transport->status() != RelayTransport::Status::Open) return;
    const RelayFrame ask = mode == Mode::Host   ? RelayFrame::host()
                           : mode == Mode::Join ? RelayFrame::join(code)
                                                : RelayFrame::watch(code);
    const size_t length = encodeRelayFrame(ask, frameOut.data(), frameOut.size());
    // Marked as asked only when the transport took the frame; otherwise the next receive() tries
    // again.
    askedForRoom = transport->send(frameOut.data(), length);
}

void RelayLink::tryAgainOrFail(const std::string& line) {
    // tries counts the connection in use, starting at 1. With seatTries at 5, the first four
    // refusals each lead to a pause and the fifth fails the link. Hosts and spectators fail at
    // once.
    if (mode != Mode::Join || tries >= seatTries) return fail(TextId::RoomFull, line);
    transport->close(); // what it still brings (a spectator's welcome to the room) is not ours
    retryAt = clock + seatRetryPause;
}

// After the pause, a new connection asks for the seat again as the first did.
bool RelayLink::reconnectWhenDue(double now) {
    if (retryAt < 0) return true;
    if (now < retryAt) return false;
    retryAt = -1;
    ++tries;
    transport = connections();
    transport->connect(url);
    askedForRoom = false;
    startedAt = now;
    return true;
}

bool RelayLink::takeFrame(const uint8_t* bytes, size_t size) {
    RelayFrame frame;
    if (!decodeRelayFrame(bytes, size, frame)) {
        fail(TextId::RelayLost, "the relay sent a broken frame");
        return false;
    }
    // A player may be sent only the other seat's payloads, a spectator those of both seats; before
    // the welcome there is no role to check against, so none is accepted.
    const bool relayedOk = frame.type == RelayFrame::Relayed && welcomed() &&
                           (role == RelayFrame::Spectator || frame.seat != role);
    switch (frame.type) {
    case RelayFrame::Welcome:
        takeWelcome(frame);
        return false;
    case RelayFrame::Joined:
        if (welcomed()) seatTaken[frame.seat] = true;
        return false;
    case RelayFrame::Left:
        // Our own seat's leaving is ignored. For a spectator the test holds for both seats, so
        // either player's leaving ends the duel being watched.
        if (welcomed() && frame.seat != role) {
            peerGone = true;
            leftSeat = frame.seat;
        }
        return false;
    case RelayFrame::Live:
        live = true;
        return false;
    case RelayFrame::Refused:
        if (frame.reason == RelayFrame::UnknownRoom)
            fail(TextId::RoomUnknown, std::string("the relay knows no room ") + code);
        else if (frame.reason == RelayFrame::RoomFull)
            tryAgainOrFail(std::string("room ") + code + " is full");
        else if (frame.reason == RelayFrame::RoomEnded)
            fail(TextId::RoomEnded, std::string("room ") + code + " has closed");
        else
            fail(TextId::RelayRefused,
                 std::string("the relay refused: ") + RelayFrame::reasonName(frame.reason));
        return false;
    case RelayFrame::Relayed:
        if (!relayedOk) {
            fail(TextId::RelayLost, "the relay sent a payload out of turn");
            return false;
        }
        // Nothing is copied: the reader refers to the transport's bytes, which the loop in
        // receive() leaves alone until this payload ends.
        payload = RelayPayload(frame.payload, frame.payloadSize, Datagram::maxMessageSize);
        payloadSeat = role == RelayFrame::Spectator ? frame.seat : -1;
        return true;
    default:
        fail(TextId::RelayLost, "the relay sent a frame only games send");
        return false;
    }
}

// A host is seated blue and a spectator watches; a guest takes whichever seat is free.
void RelayLink::takeWelcome(const RelayFrame& frame) {
    if (welcomed()) return fail(TextId::RelayLost, "the relay welcomed us twice");
    const bool seated = frame.role == RelayFrame::HostSeat || frame.role == RelayFrame::GuestSeat;
    // A join welcomed as a spectator found both seats taken. It is turned down here before role is
    // set, so the link still counts as not welcomed while it asks again.
    const bool asked = mode == Mode::Join ? seated : frame.role == expectedRole[int(mode)];
    if (!asked)
        return tryAgainOrFail(std::string("room ") + frame.code + " has no free seat" +
                              (mode == Mode::Host ? " for blue" : ""));
    role = frame.role;
    std::snprintf(code, sizeof code, "%s", frame.code);
}

bool RelayLink::awaitAnotherPeer(DuelWorld& world) {
    if (!peerGone || failed || closed) return false;
    // Clearing this lets receive() read frames again, and with the seat marked free, state() goes
    // from Lost back to Waiting until a Joined frame arrives.
    peerGone = false;
    seatTaken[leftSeat] = false;
    pendingUsed = 0; // the ended duel's last words, meant for the one who left
    const bool watching = mode == Mode::Watch;
    std::printf("online: %s left room %s, which waits for %s\n", roleNames[leftSeat], code,
                watching ? "the next duel" : "another player to join");
    std::fflush(stdout);
    world.roomNotice(watching ? TextId::SeatFreeWatched : TextId::SeatFree, code, true);
    return true;
}

bool RelayLink::room(RoomStatus& status) const {
    if (failed || closed) return false;
    // Points into this link's own buffer, so the status must not be used after the link is gone.
    status.code = code;
    status.watching = mode == Mode::Watch;
    if (!welcomed())
        status.seatFree = false;
    else if (peerGone)
        status.seatFree = true;
    else if (role == RelayFrame::Spectator)
        status.seatFree = !seatTaken[0] || !seatTaken[1];
    else
        status.seatFree = !seatTaken[1 - role];
    status.full = welcomed() && !status.seatFree;
    return true;
}

void RelayLink::tellNews(DuelWorld& world) {
    if (newsTold || !welcomed()) return;
    newsTold = true;
    if (mode == Mode::Host) {
        std::printf("online room: %s\n", code);
        world.roomNotice(TextId::OnlineRoomCode, code, false);
    } else {
        std::printf("online: in room %s as %s\n", code, roleNames[role]);
        if (mode == Mode::Watch) world.roomNotice(TextId::WatchingRoom, code, false);
    }
    std::fflush(stdout);
}

void RelayLink::flush(double now) {
    // Renewed before the early return and whether or not anything is sent.
    budget = maxFramesPerFrame;
    if (failed || closed) return;
    // sentAt starts far in the past, so the first messages go without a wait. hurried is cleared
    // only by a send, so a hurry with nothing queued applies to the next message.
    const bool due = hurried || now - sentAt >= gatherSeconds;
    if (state(0) == LinkState::Connected && pendingUsed > 0 && due) {
        sendPending();
        sentAt = now;
        hurried = false;
    }
    transport->poll();
}

// The messages waiting, in send frames of up to maxSendPayload bytes cut between messages.
void RelayLink::sendPending() {
    size_t start = 0;
    while (start < pendingUsed) {
        size_t end = start;
        while (end < pendingUsed) {
            // Reads back the big-endian length that append() wrote: bytes 1 and 44 mean 300, so
            // the message takes 302 bytes in all.
            const size_t length = RelayPayload::lengthSize + (size_t(pending[end]) << 8 | pending[end + 1]);
            // Three messages of 1500 bytes take 1502 each: two make 3004, a third would make 4506,
            // so it starts the next frame. A message above 3998 bytes fits in no frame; end then
            // stays at start, and the empty payload is refused by the encoder, which fails the
            // link instead of looping forever.
            if (end - start + length > maxSendPayload) break;
            end += length;
        }
        const size_t size = encodeRelayFrame(RelayFrame::send(pending.data() + start, end - start),
                                             frameOut.data(), frameOut.size());
        if (size == 0 || !transport->send(frameOut.data(), size))
            return fail(TextId::RelayLost, "the relay does not take what this game sends");
        ++framesOut;
        start = end;
    }
    pendingUsed = 0;
}

void RelayLink::close() {
    if (closed) return;
    // Set before the transport closes and never cleared, so fail(), the owner and the destructor
    // may each call this.
    closed = true;
    transport->close();
}

std::string RelayLink::summary() const {
    return "online: " + std::to_string(framesIn) + " frames from the relay, " + std::to_string(messagesIn) +
           " duel messages, " + std::to_string(framesOut) + " frames sent";
}
