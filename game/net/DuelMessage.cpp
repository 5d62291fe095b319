/*
 * Turns a duel message into one kind byte followed by that kind's fields, and back again. The
 * writing and the reading switch mirror each other field by field, so a change of order or width
 * in one needs the same change in the other. The static builders fill in just what their kind uses
 * and check nothing; ranges are checked on decoding. A map part holds a pointer to its text, not a
 * copy, on both sides.
 */
#include "game/net/DuelMessage.h"

#include "game/net/ByteReader.h"
#include "game/net/ByteWriter.h"

namespace {

// A byte can carry up to 255, so health needs limits of its own: 100 of 100 passes here, 120 of
// 120 fails the limit, and 60 of 50 fails because the start exceeds the maximum.
bool rulesInRange(const WorldRules& rules) {
    return rules.maxHealth >= 1 && rules.maxHealth <= DuelMessage::maxHealthLimit && rules.startHealth >= 0 &&
           rules.startHealth <= rules.maxHealth && rules.inRange();
}

// The sum is wider than the 16-bit fields, so it cannot wrap: offset 65000 with 1000 bytes gives
// 66000 and is refused, not 464.
bool partInRange(const DuelMessage& m) {
    return m.mapSize >= 1 && m.mapSize <= DuelMessage::maxMapSize && m.partSize >= 1 &&
           m.partSize <= DuelMessage::maxPartSize && size_t(m.offset) + m.partSize <= m.mapSize;
}

void writeBody(const DuelMessage& m, ByteWriter& w) {
    switch (m.kind) {
    case DuelMessage::Hello:
        w.u8(m.side);
        w.u8(m.skill);
        break;
    case DuelMessage::Session:
        w.u64(m.seed);
        w.u8(uint8_t(m.rules.startHealth));
        w.u8(uint8_t(m.rules.maxHealth));
        w.u8(uint8_t(m.rules.wind));
        w.u8(m.rules.craters ? 1 : 0);
        w.u16(uint16_t(m.rules.suddenDeath));
        w.u8(m.rules.specials ? 1 : 0);
        break;
    case DuelMessage::Input:
        w.u32(m.tick);
        w.u8(m.input.kind);
        w.u8(m.input.player);
        w.u8(m.input.key);
        // A negative value travels as its two's complement byte, -1 as 255; the int8_t cast in
        // readBody restores the sign.
        w.u8(uint8_t(m.input.value));
        break;
    case DuelMessage::MapPart:
        w.u32(m.tick);
        w.u16(m.mapSize);
        w.u16(m.offset);
        w.u16(m.partSize);
        w.bytes(m.part, m.partSize);
        break;
    case DuelMessage::Frontier:
        w.u32(m.tick);
        break;
    case DuelMessage::Hash:
        w.u32(m.tick);
        w.u64(m.hash);
        break;
    default: // MapRequest has no body
        break;
    }
}

// Reads the body of message kind m.kind; false when a field is out of range.
bool readBody(ByteReader& in, DuelMessage& m) {
    uint8_t craters = 0, specials = 0;
    switch (m.kind) {
    case DuelMessage::Hello:
        m.side = in.u8();
        m.skill = in.u8();
        return m.side <= 1 && m.skill <= DuelMessage::maxComputerSkill;
    case DuelMessage::Session:
        m.seed = in.u64();
        m.rules.startHealth = in.u8();
        m.rules.maxHealth = in.u8();
        m.rules.wind = in.u8();
        // The raw byte is kept so that a 2 is refused below instead of passing as false.
        craters = in.u8();
        m.rules.craters = craters == 1;
        m.rules.suddenDeath = in.u16();
        specials = in.u8();
        m.rules.specials = specials == 1;
        return craters <= 1 && specials <= 1 && rulesInRange(m.rules);
    case DuelMessage::Input:
        m.tick = in.u32();
        m.input.kind = in.u8();
        m.input.player = in.u8();
        m.input.key = in.u8();
        m.input.value = int8_t(in.u8());
        return m.input.isValid();
    case DuelMessage::MapPart:
        m.tick = in.u32();
        m.mapSize = in.u16();
        m.offset = in.u16();
        m.partSize = in.u16();
        // Null when the bytes run out; partInRange does not look at the pointer, so the ok() check
        // in decodeDuelMessage refuses that case.
        m.part = in.span(m.partSize);
        return partInRange(m);
    case DuelMessage::MapRequest:
        return true;
    case DuelMessage::Frontier:
        m.tick = in.u32();
        return true;
    case DuelMessage::Hash:
        m.tick = in.u32();
        m.hash = in.u64();
        return true;
    default:
        return false;
    }
}

} // namespace

DuelMessage DuelMessage::hello(int side, int computerSkill) {
    DuelMessage m;
    m.kind = Hello;
    m.side = uint8_t(side);
    m.skill = uint8_t(computerSkill);
    return m;
}

DuelMessage DuelMessage::session(uint64_t seed, const WorldRules& rules) {
    DuelMessage m;
    m.kind = Session;
    m.seed = seed;
    m.rules = rules;
    return m;
}

DuelMessage DuelMessage::inputAt(uint32_t tick, const WorldInput& input) {
    DuelMessage m;
    m.kind = Input;
    m.tick = tick;
    m.input = input;
    return m;
}

// The text must outlive the message's encoding, and the sizes must respect maxMapSize and
// maxPartSize, which fit the 16-bit fields.
DuelMessage DuelMessage::mapPart(uint32_t tick, const uint8_t* text, size_t mapSize, size_t offset,
                                 size_t partSize) {
    DuelMessage m;
    m.kind = MapPart;
    m.tick = tick;
    m.mapSize = uint16_t(mapSize);
    m.offset = uint16_t(offset);
    m.partSize = uint16_t(partSize);
    m.part = text + offset;
    return m;
}

DuelMessage DuelMessage::mapRequest() {
    DuelMessage m;
    m.kind = MapRequest;
    return m;
}

DuelMessage DuelMessage::frontier(uint32_t tick) {
    DuelMessage m;
    m.kind = Frontier;
    m.tick = tick;
    return m;
}

DuelMessage DuelMessage::hashAt(uint32_t tick, uint64_t hash) {
    DuelMessage m;
    m.kind = Hash;
    m.tick = tick;
    m.hash = hash;
    return m;
}

// The writer's failure sticks, so one check at the end covers every field. The longest map part
// takes 1 + 4 + 2 + 2 + 2 + 1000 = 1011 bytes, within maxDuelMessageSize.
size_t encodeDuelMessage(const DuelMessage& message, uint8_t* out, size_t capacity) {
    ByteWriter w(out, capacity);
    w.u8(message.kind);
    writeBody(message, w);
    return w.ok() ? w.size() : 0;
}

bool decodeDuelMessage(const uint8_t* bytes, size_t size, DuelMessage& out) {
    ByteReader in(bytes, size);
    // Clears what an earlier message left in a reused object.
    out = DuelMessage();
    out.kind = in.u8();
    const bool fieldsInRange = readBody(in, out);
    // Range checks alone are not enough: a Frontier of just its kind byte reads tick 0, which is
    // in range, and only ok() refuses it. Bytes left over refuse the message too.
    return in.ok() && fieldsInRange && in.remaining() == 0;
}
