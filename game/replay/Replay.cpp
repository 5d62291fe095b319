/*
 * Turns a Replay into the bytes of a replay file and back. The layout is the magic, a version, the
 * header fields, the entries in tick order and a checksum over everything before it, with integers
 * stored low byte first. encodeReplay() and decodeReplay() must name the same fields in the same
 * order, and fields added by a later version are written and read only from that version on.
 * Decoding checks the magic, version and checksum before it fills the result, then checks each
 * value's range; after a failure the result may be partly filled, so only Ok makes it usable.
 */
#include "game/replay/Replay.h"

namespace {

const char magic[4] = {'Z', 'R', 'P', 'L'};
// These values are stored in the files, so changing them would make existing replays unreadable.
const uint8_t inputEntry = 0, mapEntry = 1;
const size_t checksumBytes = 8;
const int maxHealthRule = 1000; // start and ceiling of health are small numbers

class Writer {
public:
    void bytes(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }
    void u8(uint8_t v) { out.push_back(v); }
    void u16(uint16_t v) { unsigned_(v, 2); }
    void u32(uint32_t v) { unsigned_(v, 4); }
    void u64(uint64_t v) { unsigned_(v, 8); }
    // The length goes first and no terminator follows: "ab" becomes 2, 0, 0, 0, 'a', 'b'.
    void text(const std::string& s) {
        u32(uint32_t(s.size()));
        bytes(s.data(), s.size());
    }
    std::vector<uint8_t> out;

private:
    // Shifting out the low byte first keeps the file the same whatever the machine's byte order:
    // 0x0102 as two bytes gives 02 01.
    void unsigned_(uint64_t v, int count) {
        for (int i = 0; i < count; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    }
};

// Reads little-endian fields; once a read runs past the end every later read fails too.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool u8(uint8_t& v) { return unsigned_(v, 1); }
    bool u16(uint16_t& v) { return unsigned_(v, 2); }
    bool u32(uint32_t& v) { return unsigned_(v, 4); }
    bool u64(uint64_t& v) { return unsigned_(v, 8); }
    // tooLong tells a length over the limit from one that merely runs past the end. Both are
    // refused before the string is filled, so a damaged length cannot cause a huge allocation.
    bool text(std::string& s, size_t limit, bool& tooLong) {
        uint32_t length = 0;
        if (!u32(length)) return false;
        tooLong = length > limit;
        if (tooLong || !has(length)) return false;
        s.assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return true;
    }
    // Compares with what is left instead of adding count to at, which could overflow; at never
    // passes size, so the subtraction cannot wrap.
    bool has(size_t count) const { return count <= size - at; }
    size_t left() const { return size - at; }

private:
    template <typename T> bool unsigned_(T& v, size_t count) {
        // A read that does not fit leaves both v and the position as they were.
        if (!has(count)) return false;
        uint64_t value = 0;
        for (size_t i = 0; i < count; ++i)
            value |= uint64_t(data[at + i]) << (8 * i);
        v = T(value);
        at += count;
        return true;
    }
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// The version that holds these rules: the first one that has all of them.
uint16_t versionFor(const WorldRules& rules) {
    // Specials are tested first because only the newest layout has a byte for them, whatever the
    // other rules are. A replay that needs less gets an older layout, which games that know only
    // that version can still read.
    if (rules.specials) return Replay::formatVersion;
    return rules.onlyHealth() ? Replay::firstFormatVersion : Replay::secondFormatVersion;
}

// Wind, craters and sudden death from version 2 on, specials from version 3 on (off before). A
// crater or specials byte other than 0 or 1 reads as out of range.
bool readAddedRules(Reader& r, uint16_t version, WorldRules& rules) {
    // Set first because an older file has no bytes for these rules, and the caller's Replay may
    // hold values from before.
    rules.wind = 0, rules.craters = false, rules.suddenDeath = 0, rules.specials = false;
    if (version < Replay::secondFormatVersion) return true;
    uint8_t wind = 0, craters = 0, specials = 0;
    uint32_t suddenDeath = 0;
    if (!r.u8(wind) || !r.u8(craters) || !r.u32(suddenDeath)) return false;
    if (version >= Replay::formatVersion && !r.u8(specials)) return false;
    // A wind byte reads as 0 to 255, so -1 can serve as the mark of a bad flag: a craters byte of
    // 2 gives wind -1, which the inRange() check in decodeReplay() refuses.
    rules.wind = craters <= 1 && specials <= 1 ? wind : -1;
    rules.craters = craters == 1;
    rules.suddenDeath = int32_t(suddenDeath);
    rules.specials = specials == 1;
    return true;
}

ReplayStatus fail(ReplayStatus status, std::string& why, const char* reason) {
    why = reason;
    return status;
}

} // namespace

// This is 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps at 64 bits.
// Changing the order or a constant would make every existing replay fail its check.
uint64_t replayChecksum(const uint8_t* data, size_t size) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::vector<uint8_t> encodeReplay(const Replay& replay) {
    Writer w;
    w.bytes(magic, sizeof magic);
    const uint16_t version = versionFor(replay.rules);
    w.u16(version);
    w.text(replay.gameVersion);
    w.u64(replay.seed);
    w.u32(uint32_t(replay.rules.startHealth));
    w.u32(uint32_t(replay.rules.maxHealth));
    if (version >= Replay::secondFormatVersion) {
        w.u8(uint8_t(replay.rules.wind));
        w.u8(replay.rules.craters ? 1 : 0);
        w.u32(uint32_t(replay.rules.suddenDeath));
    }
    if (version >= Replay::formatVersion) w.u8(replay.rules.specials ? 1 : 0);
    w.u64(replay.endTick);
    // A winner of -1 is stored as 255, and decodeReplay() gets -1 back through int8_t.
    w.u8(uint8_t(int8_t(replay.winner)));
    w.u64(replay.finalHash);
    w.u32(uint32_t(replay.entries.size()));
    for (const ReplayEntry& entry : replay.entries) {
        w.u64(entry.tick);
        w.u8(entry.isMap ? mapEntry : inputEntry);
        if (entry.isMap) {
            w.text(entry.mapText);
        } else {
            w.u8(entry.input.kind);
            w.u8(entry.input.player);
            w.u8(entry.input.key);
            w.u8(uint8_t(entry.input.value));
        }
    }
    // Has to come last. The sum is computed before u64() appends it, so it does not cover itself.
    w.u64(replayChecksum(w.out.data(), w.out.size()));
    return w.out;
}

ReplayStatus decodeReplay(const uint8_t* data, size_t size, Replay& out, std::string& why) {
    const ReplayStatus truncated = ReplayStatus::Truncated, corrupt = ReplayStatus::Corrupt;
    Reader r(data, size);
    uint8_t head[sizeof magic];
    for (uint8_t& byte : head)
        if (!r.u8(byte)) return fail(truncated, why, "the file ends inside its header");
    for (size_t i = 0; i < sizeof magic; ++i)
        if (head[i] != uint8_t(magic[i]))
            return fail(corrupt, why, "this is not a Zapra replay (wrong magic)");
    uint16_t version = 0;
    if (!r.u16(version)) return fail(truncated, why, "the file ends inside its header");
    // Checked before the checksum, so that a file of another version is reported as such and not
    // as damaged.
    if (version < Replay::firstFormatVersion || version > Replay::formatVersion) {
        why = "replay format version " + std::to_string(version) + ", this game reads versions 1 to " +
              std::to_string(Replay::formatVersion);
        return ReplayStatus::OtherVersion;
    }
    // The checksum at the end covers every byte before it.
    const size_t headerBytes = sizeof magic + 2;
    // At least 4 + 2 + 8 = 14 bytes are needed. With fewer than 8 the subtraction below would
    // wrap, and this also guarantees that the stored checksum can be read whole.
    if (size < headerBytes + checksumBytes) return fail(truncated, why, "the file ends inside its header");
    const size_t body = size - checksumBytes;
    uint64_t stored = 0;
    Reader(data + body, checksumBytes).u64(stored);
    if (stored != replayChecksum(data, body))
        return fail(corrupt, why, "the checksum does not match: the file is cut short or damaged");

    bool tooLong = false;
    uint32_t startHealth = 0, maxHealth = 0, entryCount = 0;
    uint8_t winner = 0;
    // Ends where the checksum begins, so no field can be read out of the checksum's bytes.
    Reader h(data + headerBytes, body - headerBytes);
    // The reads run from left to right and stop at the first failure. tooLong can only come from
    // the game version here, so it picks the reason.
    if (!h.text(out.gameVersion, Replay::maxGameVersionBytes, tooLong) || !h.u64(out.seed) ||
        !h.u32(startHealth) || !h.u32(maxHealth) || !readAddedRules(h, version, out.rules) ||
        !h.u64(out.endTick) || !h.u8(winner) || !h.u64(out.finalHash) || !h.u32(entryCount))
        return fail(corrupt, why,
                    tooLong ? "the game version is absurdly long" : "the header runs past the end");
    out.rules.startHealth = int32_t(startHealth);
    out.rules.maxHealth = int32_t(maxHealth);
    out.winner = int8_t(winner);
    // Together these keep 0 <= start <= max <= 1000. The casts above turn a stored 0xFFFFFFFF into
    // -1, which is refused here.
    if (out.rules.startHealth < 0 || out.rules.startHealth > out.rules.maxHealth ||
        out.rules.maxHealth > maxHealthRule)
        return fail(corrupt, why, "the health rules are out of range");
    if (!out.rules.inRange())
        return fail(corrupt, why, "the wind, crater, sudden-death or specials rule is out of range");
    if (out.endTick > Replay::maxTicks) return fail(corrupt, why, "the session is absurdly long");
    if (out.winner < -1 || out.winner > 1) return fail(corrupt, why, "the winner is neither blue nor red");
    // A tick, a type byte, and then either an input's four bytes or the length of an empty map
    // text. With 26 bytes left at most 2 entries fit, so a count of 3 is refused before reserve()
    // asks for memory.
    const size_t smallestEntry = 8 + 1 + 4;
    if (entryCount > h.left() / smallestEntry) return fail(corrupt, why, "the entry count is absurd");
    out.entries.clear();
    out.entries.reserve(entryCount);
    uint64_t lastTick = 0;
    for (uint32_t n = 0; n < entryCount; ++n) {
        ReplayEntry entry;
        uint8_t type = 0;
        if (!h.u64(entry.tick) || !h.u8(type)) return fail(corrupt, why, "an entry runs past the end");
        // Equal ticks are allowed, since several entries may fall on one tick and keep their
        // order. Replaying relies on ticks that never go back, because it walks the entries with a
        // single cursor.
        if (entry.tick < lastTick || entry.tick > out.endTick)
            return fail(corrupt, why, "an entry's tick is out of order");
        lastTick = entry.tick;
        if (type == mapEntry) {
            entry.isMap = true;
            if (!h.text(entry.mapText, Replay::maxMapBytes, tooLong))
                return fail(corrupt, why,
                            tooLong ? "a map text is absurdly long" : "a map text runs past the end");
        } else if (type == inputEntry) {
            uint8_t value = 0;
            if (!h.u8(entry.input.kind) || !h.u8(entry.input.player) || !h.u8(entry.input.key) ||
                !h.u8(value))
                return fail(corrupt, why, "an input runs past the end");
            entry.input.value = int8_t(value);
            if (!entry.input.isValid()) return fail(corrupt, why, "an input is out of range");
        } else {
            return fail(corrupt, why, "an entry of unknown type");
        }
        out.entries.push_back(std::move(entry));
    }
    // The entries must use up the body exactly; leftover bytes mean that the count and the
    // contents disagree.
    if (h.left() != 0) return fail(corrupt, why, "bytes follow the last entry");
    return ReplayStatus::Ok;
}
