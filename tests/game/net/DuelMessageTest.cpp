/*
 * Tests the byte format of duel messages in both directions. Messages of each listed kind are
 * encoded, decoded into a fresh object and compared field by field, and then each shortened copy
 * must be refused. A table of malformed messages, made mainly by changing a single byte of a valid
 * encoding, must be refused as well. The byte positions in that table follow the encoder's layout,
 * so moving a field means updating them.
 */
#include "game/net/DuelMessage.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Encodes into a buffer of the largest message size and trims it to the length the encoder
// returns. A returned length of 0 gives an empty result, which the round-trip test treats as
// failure.
Bytes encoded(const DuelMessage& m) {
    Bytes out(maxDuelMessageSize);
    out.resize(encodeDuelMessage(m, out.data(), out.size()));
    return out;
}

// Used with sizeof, so the terminating zero counts too and the map is 17 bytes long.
const uint8_t mapText[] = "h.0 = 5\nh.1 = 6\n";

TEST(DuelMessageCodec, EveryKindDecodesAsEncoded) {
    // The seed has eight different bytes, so a swapped or lost byte would show up in the
    // comparison.
    const DuelMessage messages[] = {
        DuelMessage::hello(1, 3),
        DuelMessage::session(0x0102030405060708u, WorldRules{3, 7, 2, true, 3600, true}),
        DuelMessage::inputAt(77, WorldInput::keyDown(1, Fire)),
        DuelMessage::mapPart(12, mapText, sizeof mapText, 4, 6),
        DuelMessage::mapRequest(),
        DuelMessage::frontier(99),
        DuelMessage::hashAt(120, 0xfeedfacecafebeefu),
    };
    for (const DuelMessage& m : messages) {
        const Bytes bytes = encoded(m);
        ASSERT_FALSE(bytes.empty()) << "kind " << int(m.kind);
        // Fresh for each message. All fields are compared, even those a kind does not carry, so
        // both sides must agree on the defaults.
        DuelMessage d;
        ASSERT_TRUE(decodeDuelMessage(bytes.data(), bytes.size(), d)) << "kind " << int(m.kind);
        EXPECT_EQ(d.kind, m.kind);
        EXPECT_EQ(d.side, m.side);
        EXPECT_EQ(d.skill, m.skill);
        EXPECT_EQ(d.seed, m.seed);
        EXPECT_EQ(d.rules.startHealth, m.rules.startHealth);
        EXPECT_EQ(d.rules.maxHealth, m.rules.maxHealth);
        EXPECT_EQ(d.rules.wind, m.rules.wind);
        EXPECT_EQ(d.rules.craters, m.rules.craters);
        EXPECT_EQ(d.rules.suddenDeath, m.rules.suddenDeath);
        EXPECT_EQ(d.rules.specials, m.rules.specials);
        EXPECT_EQ(d.tick, m.tick);
        EXPECT_EQ(d.input.kind, m.input.kind);
        EXPECT_EQ(d.input.player, m.input.player);
        EXPECT_EQ(d.input.key, m.input.key);
        EXPECT_EQ(d.hash, m.hash);
        EXPECT_EQ(d.mapSize, m.mapSize);
        EXPECT_EQ(d.offset, m.offset);
        ASSERT_EQ(d.partSize, m.partSize);
        if (m.partSize) {
            // Six bytes from offset 4 of mapText: the part begins at the equals sign and runs
            // across the line feed into the second entry.
            EXPECT_EQ(std::string(d.part, d.part + d.partSize), "= 5\nh.");
        }
        // Runs after the comparisons because it decodes into the same object. It tries each length
        // from 0 to one byte short.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            EXPECT_FALSE(decodeDuelMessage(bytes.data(), cut, d))
                << "kind " << int(m.kind) << " cut at " << cut;
        }
    }
}

struct BadMessage {
    const char* name;
    // A function rather than finished bytes, so encoding happens inside the running test and not
    // while the static table is being set up.
    std::function<Bytes()> bytes;
};

void PrintTo(const BadMessage& c, std::ostream* os) {
    *os << c.name;
}

// Starts from a valid message so that the changed byte is what gets it refused. The position is
// not range-checked and must lie within the encoding.
Bytes spoiled(const DuelMessage& m, size_t at, uint8_t value) {
    Bytes b = encoded(m);
    b[at] = value;
    return b;
}

const BadMessage badMessages[] = {
    {"unknown kind", [] { return Bytes{0x7f}; }},
    {"kind zero", [] { return Bytes{0}; }},
    {"side beyond red", [] { return spoiled(DuelMessage::hello(0, 0), 1, 2); }},
    {"skill beyond 3", [] { return spoiled(DuelMessage::hello(0, 0), 2, 4); }},
    {"start health above the ceiling",
     [] {
         // Byte 9 is the start health and byte 10 the ceiling, so this makes 11 against 10.
         return spoiled(DuelMessage::session(1, WorldRules{5, 10}), 9, 11);
     }},
    {"ceiling of zero",
     [] {
         return spoiled(DuelMessage::session(1, WorldRules{0, 10}), 10, 0);
     }},
    {"ceiling above the limit",
     [] {
         // The start health of 5 stays below 101, which leaves the upper limit as the reason for
         // refusal.
         return spoiled(DuelMessage::session(1, WorldRules{5, 10}), 10, 101);
     }},
    {"wind beyond strong",
     [] {
         return spoiled(DuelMessage::session(1, WorldRules{5, 10}), 11, 3);
     }},
    {"crater byte of 2",
     [] {
         return spoiled(DuelMessage::session(1, WorldRules{5, 10}), 12, 2);
     }},
    {"sudden death beyond an hour",
     [] {
         return spoiled(DuelMessage::session(1, WorldRules{5, 10}), 13, 0x0f); // big-endian: 3840
     }},
    {"specials byte of 2",
     [] {
         return spoiled(DuelMessage::session(1, WorldRules{5, 10}), 15, 2);
     }},
    {"unknown input kind", [] { return spoiled(DuelMessage::inputAt(1, WorldInput::spawnBonus()), 5, 99); }},
    {"third player", [] { return spoiled(DuelMessage::inputAt(1, WorldInput::keyDown(0, Fire)), 6, 2); }},
    {"unknown key", [] { return spoiled(DuelMessage::inputAt(1, WorldInput::keyDown(0, Fire)), 7, 9); }},
    {"empty map part", [] { return spoiled(DuelMessage::mapPart(1, mapText, 10, 0, 4), 10, 0); }},
    {"part past the map's end", [] { return spoiled(DuelMessage::mapPart(1, mapText, 10, 6, 4), 8, 7); }},
    {"map of zero bytes", [] { return spoiled(DuelMessage::mapPart(1, mapText, 10, 0, 4), 6, 0); }},
    {"a byte too many",
     [] {
         // With the shortened copies refused above, this shows that a message must have exactly
         // its own length.
         Bytes b = encoded(DuelMessage::frontier(5));
         b.push_back(0);
         return b;
     }},
};

class BadDuelMessages : public ::testing::TestWithParam<BadMessage> {};

// The bytes are built here, once per row, and the return value alone is judged; the contents of m
// after a refusal are left open.
TEST_P(BadDuelMessages, AreRefused) {
    const Bytes bytes = GetParam().bytes();
    DuelMessage m;
    EXPECT_FALSE(decodeDuelMessage(bytes.data(), bytes.size(), m)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDuelMessages, ::testing::ValuesIn(badMessages), CaseName());

} // namespace
