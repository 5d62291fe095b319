#pragma once
// What a network duel (NetDuel) talks through: an ordered, reliable stream of the duel's messages
// to the other side, over UDP to a configured peer (NetLink) or through an online room's relay
// (RelayLink). Single-threaded and non-blocking: the duel calls it from its frame with the time
// in seconds.
#include "game/Texts.h"
#include "game/net/LinkState.h"
#include "game/net/RoomStatus.h"

#include <cstddef>
#include <cstdint>
#include <string>

class DuelWorld;

class DuelLink {
public:
    virtual ~DuelLink() = default;

    // Queues a message for the other side; false when it cannot be queued.
    virtual bool send(const uint8_t* bytes, size_t size) = 0;
    // The next message from the other side, false when none waits (or this frame's budget is
    // spent). seat: the sender's player (0 blue, 1 red) where the link carries both players' (a
    // spectator's), else -1 (the peer). The bytes stay valid until the next call.
    virtual bool receive(double now, const uint8_t*& bytes, size_t& size, int& seat) = 0;
    // Sends what is due now and opens the next frame's budget.
    virtual void flush(double now) = 0;
    // What is queued is wanted soon by the other side: a link that gathers messages into fewer
    // sends (RelayLink) sends them at the next flush. Others send every flush anyway.
    virtual void hurry() {}
    // Tells the other side we leave and closes.
    virtual void close() = 0;

    virtual LinkState state(double now) const = 0;
    virtual bool peerLeft() const = 0; // the other side said it leaves
    // After the peer left: true when the link stays open for another to take its place (an
    // online room's seat, free to be taken again), having told the player so and forgotten what
    // waited to be sent to the one who left. False when the link ends with its peer.
    virtual bool awaitAnotherPeer(DuelWorld&) { return false; }
    // The side this machine was given by the other end (an online room's seat: 0 blue, 1 red);
    // -1 until it is known, and for links whose side config.ini chooses.
    virtual int seat() const { return -1; }
    // Why the link was lost when neither the peer's leaving nor its silence says it: the message
    // bar's text and a line for standard output. False otherwise.
    virtual bool failure(TextId&, std::string&) const { return false; }
    // True while a spectator's link still hands out the room's past: its ticks are run unseen.
    virtual bool catchingUp() const { return false; }
    // Says once on the message bar and standard output what the player should know of the link
    // (ports that cannot pair up, the room's code); called every frame.
    virtual void tellNews(DuelWorld&) {}
    // True while the link is in an online room or asking for one, with what the player is shown of
    // it; false for links of no room and once the room is lost.
    virtual bool room(RoomStatus&) const { return false; }
    // One line of counts for standard output.
    virtual std::string summary() const = 0;
};
