#pragma once
// One room of the relay: two seats, its spectators and its history. It forwards what a seat sends
// to the other seat and to the spectators, stamped with the sender's seat, and keeps it (up to a
// cap) for spectators who come late. The history is the current duel's: it restarts when a seat
// leaves. Knows nothing of sockets: its members are RelayPeers.
#include "relay/RelayPeer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Room {
public:
    // historyCap: bytes of kept frames (each with a 2-byte length) before the history is full.
    Room(const char* code, size_t historyCap, double now);

    const char* code() const { return roomCode; }
    RelayPeer* seat(int index) const { return seats[index]; }
    // A free seat, the guest's first; -1 when both are taken.
    int freeSeat() const;
    bool hasSeats() const { return seats[0] || seats[1]; }
    size_t spectatorCount() const { return spectators.size(); }
    // Once full, the history takes nothing more and the room takes no late spectators until a
    // seat leaves and the history restarts.
    bool historyFull() const { return full; }
    size_t historyBytes() const { return history.size(); }
    double lastActivity() const { return activeAt; }
    // Bytes this room holds beyond its fixed size.
    size_t memoryBytes() const;

    // Seats peer: Welcome, Joined for the seat already there, and Joined for it to everyone else.
    void sit(RelayPeer& peer, int seatIndex, double now);
    // Adds a spectator: Welcome, Joined for each taken seat, the history, then Live.
    void watch(RelayPeer& peer);
    // Takes peer out; a seat's leaving is told to everyone left and restarts the history.
    void remove(RelayPeer& peer);
    // Forwards a seat's payload (1..RelayFrame::maxPayload bytes) to the other seat and the
    // spectators and keeps it.
    void relay(int seatIndex, const uint8_t* payload, size_t size, double now);
    // Everyone in the room, seats first.
    std::vector<RelayPeer*> members() const;

private:
    void tellAll(const RelayFrame& frame, const RelayPeer* except);
    void keep(const uint8_t* frame, size_t size);
    void sendHistory(RelayPeer& peer) const;

    char roomCode[RelayFrame::codeLength + 1] = {};
    RelayPeer* seats[2] = {};
    std::vector<RelayPeer*> spectators;
    std::vector<uint8_t> history; // frames, each after its 2-byte big-endian length
    size_t historyCap;
    bool full = false;
    double activeAt;
};
