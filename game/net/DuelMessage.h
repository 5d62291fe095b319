#pragma once
// One message of a network duel, carried in order and exactly once by the link (docs/network.md,
// "The duel's messages"). Decoding takes bytes from the peer and checks every field; a message
// that fails is refused as a whole.
#include "game/world/World.h"
#include "game/world/WorldInput.h"

#include <cstddef>
#include <cstdint>

struct DuelMessage {
    enum Kind : uint8_t {
        Hello = 1,  // side: the player the sender plays; skill: its computer's, 0 for a person
        Session,    // blue to red: seed and rules of the duel's world; tick 0 starts now
        Input,      // tick, input: the sender's input, taking effect before that tick
        MapPart,    // blue to red: tick, mapSize, offset, part bytes of the map played from tick on
        MapRequest, // red to blue: red chose the next map from its menu
        Frontier,   // tick: every input of the sender for the ticks before it has been sent
        Hash,       // tick, hash: the sender's world hash once `tick` ticks have run
        kindCount
    };
    static constexpr size_t maxMapSize = 16384; // bytes of a map's text
    static constexpr size_t maxPartSize = 1000; // bytes of a map's text in one message
    static constexpr int maxHealthLimit = 100;  // as config.ini's max_health
    static constexpr int maxComputerSkill = 3;  // as config.ini's cpu_skill

    uint8_t kind = Hello;
    uint8_t side = 0;              // Hello: 0 blue, 1 red
    uint8_t skill = 0;             // Hello: 1..3 when the computer plays the sender's player, else 0
    uint64_t seed = 0;             // Session
    WorldRules rules;              // Session
    uint32_t tick = 0;             // Input, MapPart, Frontier, Hash
    WorldInput input;              // Input
    uint16_t mapSize = 0;          // MapPart: the whole text's size, 1..maxMapSize
    uint16_t offset = 0;           // MapPart: where this part starts in it
    uint16_t partSize = 0;         // MapPart: 1..maxPartSize bytes, ending within mapSize
    const uint8_t* part = nullptr; // MapPart: points into the decoded bytes
    uint64_t hash = 0;             // Hash

    static DuelMessage hello(int side, int computerSkill);
    static DuelMessage session(uint64_t seed, const WorldRules& rules);
    static DuelMessage inputAt(uint32_t tick, const WorldInput& input);
    static DuelMessage mapPart(uint32_t tick, const uint8_t* text, size_t mapSize, size_t offset,
                               size_t partSize);
    static DuelMessage mapRequest();
    static DuelMessage frontier(uint32_t tick);
    static DuelMessage hashAt(uint32_t tick, uint64_t hash);
};

// The longest encoded message: a map part with its fields.
constexpr size_t maxDuelMessageSize = 16 + DuelMessage::maxPartSize;

// Encodes into out; the size written, 0 when it does not fit.
size_t encodeDuelMessage(const DuelMessage& message, uint8_t* out, size_t capacity);
// Decodes one message of `size` bytes; false when a field is out of range or the bytes do not hold
// exactly one message.
bool decodeDuelMessage(const uint8_t* bytes, size_t size, DuelMessage& out);
