#pragma once
// One WebSocket message between a game and the relay (docs/online.md, "Frames"): a type byte and
// the type's fields, big-endian, filling the message exactly. The relay and the game's client both
// encode and decode with this; decoding takes bytes from the other end and checks every field, so
// a frame that fails is refused as a whole. A payload is the duel's own bytes, opaque here.
#include <cstddef>
#include <cstdint>

struct RelayFrame {
    enum Type : uint8_t {
        // game to relay
        Host = 0x01,  // version: open a room and take seat 0
        Join = 0x02,  // version, code: take a free seat of that room, or watch it when both are taken
        Watch = 0x03, // version, code: watch that room
        Send = 0x04,  // payload: for the other seat and the spectators
        // relay to game
        Welcome = 0x81, // role, code: you are in this room as this role
        Joined = 0x82,  // seat: that seat is taken (also sent for seats already there)
        Left = 0x83,    // seat: that seat left; the room's history restarts
        Refused = 0x84, // reason: why the relay closes this connection now
        Relayed = 0x85, // seat, payload: what that seat sent, stamped by the relay
        Live = 0x86,    // to a spectator: the room's history ends here, live from now on
    };
    enum Role : uint8_t { HostSeat = 0, GuestSeat = 1, Spectator = 2 };
    enum Reason : uint8_t {
        Malformed = 1,      // a frame that fails its checks, or one only the relay sends
        TooLarge,           // a frame above the relay's size cap
        TooFast,            // above the connection's message or byte rate
        UnknownRoom,        // no room has that code
        RoomFull,           // the room has all the spectators it takes
        ServerFull,         // the relay has all the rooms or connections it takes
        TooManyConnections, // the address has all the connections it may open
        TooManyAttempts,    // the address tried too many codes that named no room
        HandshakeTimeout,   // no host, join or watch in time
        IdleTimeout,        // the connection went silent (no answer to pings)
        RoomEnded,          // both seats left, or nothing was relayed for the room's idle time
        HistoryFull,        // the room's history outgrew its cap: it takes no late spectators
        WrongVersion,       // another protocol version
        SlowReader,         // the connection does not take what is sent to it fast enough
        NotInRoom,          // a payload sent before host, join or watch
        AlreadyInRoom,      // a second host, join or watch
        ShuttingDown,       // the relay stops
        SpectatorSent,      // never sent: counted when a spectator's payload is dropped
        reasonCount
    };
    static constexpr uint8_t version = 1;
    static constexpr size_t codeLength = 6;
    // Room codes use these characters only: no 0/O, 1/I/L, nor 5/S, 2/Z, 8/B, U/V look-alikes.
    static constexpr const char* codeAlphabet = "ACDEFGHJKMNPQRTWXY34679";
    static constexpr size_t headerSize = 2;  // type and seat before a Relayed payload
    static constexpr size_t maxPayload = 65535; // the format's own limit; the relay caps lower

    uint8_t type = Host;
    uint8_t protocol = version;          // Host, Join, Watch
    char code[codeLength + 1] = {};      // Join, Watch, Welcome: six alphabet characters
    uint8_t role = HostSeat;             // Welcome
    uint8_t seat = 0;                    // Joined, Left, Relayed: 0 or 1
    uint8_t reason = Malformed;          // Refused: 1..reasonCount - 1
    const uint8_t* payload = nullptr;    // Send, Relayed: points into the decoded bytes
    size_t payloadSize = 0;              // Send, Relayed: 1..maxPayload

    static RelayFrame host();
    static RelayFrame join(const char* code);
    static RelayFrame watch(const char* code);
    static RelayFrame send(const uint8_t* payload, size_t size);
    static RelayFrame welcome(int role, const char* code);
    static RelayFrame joined(int seat);
    static RelayFrame left(int seat);
    static RelayFrame refused(int reason);
    static RelayFrame relayed(int seat, const uint8_t* payload, size_t size);
    static RelayFrame live();

    // Whether text is exactly a room code, after upper-casing (what a player types).
    static bool normalizeCode(const char* text, char out[codeLength + 1]);
    // A short English name of a reason for logs and the message bar ("unknown room").
    static const char* reasonName(int reason);
};

// Encodes into out; the size written, 0 when it does not fit or a field is out of range.
size_t encodeRelayFrame(const RelayFrame& frame, uint8_t* out, size_t capacity);
// Decodes one frame of `size` bytes; false when the type is unknown, a field is out of range or
// the bytes do not hold exactly one frame.
bool decodeRelayFrame(const uint8_t* bytes, size_t size, RelayFrame& out);
