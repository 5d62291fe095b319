#pragma once
// The relay's rules, apart from sockets: connections come in (admit), send frames (receive) and go
// (leave); the hub opens rooms by code, seats and refuses, and keeps every cap of RelayOptions.
// sweep() ends what timed out. Every refusal is counted in refusals() and the refused peer is hung
// up with the reason. Single-threaded.
#include "relay/RefusalLog.h"
#include "relay/RelayOptions.h"
#include "relay/Room.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class RelayHub {
public:
    // random: uniform 32-bit numbers from the system's random source (room codes are drawn from it).
    RelayHub(const RelayOptions& options, std::function<uint32_t()> random);
    ~RelayHub();
    RelayHub(const RelayHub&) = delete;
    RelayHub& operator=(const RelayHub&) = delete;

    // A new connection from address (times are in seconds); false when refused (already hung up).
    // An empty address is not known yet (behind a proxy): readdress() places it later.
    bool admit(RelayPeer& peer, const std::string& address, double now);
    // The client's own address, as a trusted proxy names it; false when refused.
    bool readdress(RelayPeer& peer, const std::string& address, double now);
    // One frame from the peer's game.
    void receive(RelayPeer& peer, const uint8_t* frame, size_t size, double now);
    // Refuses the peer for a reason its transport found (a frame too large, a slow reader, ...).
    void refuse(RelayPeer& peer, int reason);
    // The connection closed; its room is told.
    void leave(RelayPeer& peer);
    // Ends handshakes and rooms that timed out, forgets addresses with nothing to remember, logs.
    void sweep(double now);
    // Hangs everyone up (the relay stops).
    void closeAll(int reason);

    size_t roomCount() const { return rooms.size(); }
    size_t connectionCount() const { return peers.size(); }
    const Room* room(const std::string& code) const;
    const RefusalLog& refusals() const { return log; }

private:
    struct AddressState {
        int connections = 0;
        TokenBucket attempts; // codes naming no room
    };

    void host(RelayPeer& peer, double now);
    void enter(RelayPeer& peer, const char* code, bool watchOnly, double now);
    void forward(RelayPeer& peer, const RelayFrame& frame, double now);
    void forget(RelayPeer& peer);
    void endRoom(Room& room, int reason);
    AddressState& addressOf(const std::string& address, double now);
    std::string newCode();

    RelayOptions options;
    std::function<uint32_t()> random;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms;
    std::unordered_map<std::string, AddressState> addresses;
    std::unordered_set<RelayPeer*> peers;
    RefusalLog log;
};
