/*
 * Checks the relay's frame codec from both sides: a frame built by one of RelayFrame's helpers
 * must come back from its bytes with the same fields, and bad fields or bytes must be turned away.
 * The encoder reports a refusal as size 0, the decoder as false. Malformed input comes from a
 * table of raw bytes, since the encoder would not write such frames itself. Codes typed by a
 * player are checked apart from frames, through normalizeCode.
 */
#include "game/net/RelayFrame.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Starts with room for the largest frame and shrinks to the size the encoder returns. A refused
// frame returns 0, so an empty result means "not encoded".
Bytes encoded(const RelayFrame& f) {
    Bytes out(RelayFrame::headerSize + RelayFrame::maxPayload);
    out.resize(encodeRelayFrame(f, out.data(), out.size()));
    return out;
}

// Holds zero bytes, which would end a string comparison early; the test compares it by size and
// memcmp.
const uint8_t payload[] = {3, 0, 0, 0, 77, 0, 1, 4, 1};

TEST(RelayFrameCodec, EveryTypeDecodesAsEncoded) {
    const RelayFrame frames[] = {
        RelayFrame::host(),           RelayFrame::join("ACDEFG"),   RelayFrame::watch("XY3469"),
        RelayFrame::send(payload, sizeof payload), RelayFrame::welcome(RelayFrame::Spectator, "KMNPQR"),
        RelayFrame::joined(1),        RelayFrame::left(0),          RelayFrame::refused(RelayFrame::TooFast),
        RelayFrame::relayed(1, payload, sizeof payload),           RelayFrame::live(),
    };
    // Compares every field listed below for each type, so a field the type does not carry must
    // also come back as the helper left it.
    for (const RelayFrame& f : frames) {
        const Bytes bytes = encoded(f);
        ASSERT_FALSE(bytes.empty()) << "type " << int(f.type);
        RelayFrame d;
        ASSERT_TRUE(decodeRelayFrame(bytes.data(), bytes.size(), d)) << "type " << int(f.type);
        EXPECT_EQ(f.type, d.type);
        EXPECT_EQ(f.protocol, d.protocol);
        EXPECT_STREQ(f.code, d.code);
        EXPECT_EQ(f.role, d.role);
        EXPECT_EQ(f.seat, d.seat);
        EXPECT_EQ(f.reason, d.reason);
        // Stops here when the sizes differ, because memcmp below reads that many bytes from both
        // payloads.
        ASSERT_EQ(f.payloadSize, d.payloadSize);
        if (f.payloadSize) {
            EXPECT_EQ(0, std::memcmp(f.payload, d.payload, f.payloadSize));
        }
    }
}

TEST(RelayFrameCodec, FramesOutOfRangeAreNotEncoded) {
    EXPECT_TRUE(encoded(RelayFrame::join("ACDEF0")).empty()) << "0 is no code character";
    EXPECT_TRUE(encoded(RelayFrame::joined(2)).empty()) << "there are two seats";
    EXPECT_TRUE(encoded(RelayFrame::refused(0)).empty());
    EXPECT_TRUE(encoded(RelayFrame::send(payload, 0)).empty()) << "a payload has a byte at least";
    // A join frame takes 8 bytes: the type, the version and six code characters. Four bytes cannot
    // hold it, so the encoder must return 0.
    uint8_t small[4];
    EXPECT_EQ(0u, encodeRelayFrame(RelayFrame::join("ACDEFG"), small, sizeof small)) << "the frame must fit";
}

struct BadFrame {
    const char* name;
    Bytes bytes;
};

// The first byte is the type, and the rest breaks one rule of that type. Host, for example, is the
// type and a version, so one byte is too short and three are too long. reasonCount is the first
// value past the valid reasons.
const BadFrame badFrames[] = {
    {"empty", {}},
    {"unknown type", {0x42}},
    {"host without version", {RelayFrame::Host}},
    {"host with a byte more", {RelayFrame::Host, 1, 0}},
    {"join with a short code", {RelayFrame::Join, 1, 'A', 'C', 'D'}},
    {"join with a look-alike", {RelayFrame::Join, 1, 'A', 'C', 'D', 'E', 'F', 'O'}},
    {"join with lower case", {RelayFrame::Join, 1, 'a', 'c', 'd', 'e', 'f', 'g'}},
    {"empty payload", {RelayFrame::Send}},
    {"welcome of a fourth role", {RelayFrame::Welcome, 3, 'A', 'C', 'D', 'E', 'F', 'G'}},
    {"third seat joined", {RelayFrame::Joined, 2}},
    {"reason zero", {RelayFrame::Refused, 0}},
    {"reason beyond the list", {RelayFrame::Refused, RelayFrame::reasonCount}},
    {"relayed without payload", {RelayFrame::Relayed, 0}},
    {"relayed from a third seat", {RelayFrame::Relayed, 2, 'x'}},
    {"live with a byte more", {RelayFrame::Live, 0}},
};

class RelayFrameRefuses : public testing::TestWithParam<BadFrame> {};

TEST_P(RelayFrameRefuses, TheWholeFrame) {
    RelayFrame frame;
    const Bytes& bytes = GetParam().bytes;
    EXPECT_FALSE(decodeRelayFrame(bytes.data(), bytes.size(), frame));
}

INSTANTIATE_TEST_SUITE_P(Table, RelayFrameRefuses, testing::ValuesIn(badFrames), CaseName());

TEST(RelayFrameCodec, TypedCodesAreUpperCasedAndChecked) {
    // One more than the code's length, for the terminating zero.
    char code[RelayFrame::codeLength + 1];
    EXPECT_TRUE(RelayFrame::normalizeCode("acd3x7", code));
    EXPECT_STREQ("ACD3X7", code);
    // Five and seven characters fail by length; the others have six but hold O, 1, L or a space.
    for (const char* typed : {"ACD3X", "ACD3X77", "ACD3XO", "ACD3X1", "ACD3XL", "ACD 3X"})
        EXPECT_FALSE(RelayFrame::normalizeCode(typed, code)) << typed;
}

} // namespace
