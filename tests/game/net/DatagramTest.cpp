/*
 * Checks the datagram encoder and decoder against one sample that carries two messages and takes
 * 36 bytes. The tests decode the sample whole, read its raw bytes, cut it short or spoil it, and
 * compare the decoder's verdict. The offsets in the table of spoiled cases belong to this sample,
 * so a change to its fields, its messages or the header layout means going through that table
 * again. The last two tests cover the limits on adding messages and on the output buffer.
 */
#include "game/net/Datagram.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A datagram with two messages, "hello" and "x", as the sender would write it.
Bytes sampleDatagram() {
    static const uint8_t hello[] = {'h', 'e', 'l', 'l', 'o'};
    static const uint8_t x[] = {'x'};
    Datagram d;
    d.session = 0x11223344;
    d.peerSession = 0x55667788;
    d.number = 7;
    d.ack = 3;
    d.first = 10;
    d.add(hello, sizeof hello);
    d.add(x, sizeof x);
    // The buffer starts at the largest datagram size and shrinks to the count that encodeDatagram
    // returns. A refused encode returns 0 and so leaves an empty vector.
    Bytes out(Datagram::maxSize);
    out.resize(encodeDatagram(d, out.data(), out.size()));
    return out;
}

std::string messageText(const Datagram& d, int i) {
    // The message bytes carry no terminator, so the length must come from messageSize. The index
    // must be below d.count.
    return std::string(reinterpret_cast<const char*>(d.message[i]), d.messageSize[i]);
}

TEST(DatagramCodec, DecodesWhatItEncodes) {
    const Bytes bytes = sampleDatagram();
    // The header is 26 bytes and each message has a two-byte length in front: 26 + (2 + 5) + (2 +
    // 1) = 36.
    ASSERT_EQ(bytes.size(), Datagram::headerSize + 2 + 5 + 2 + 1)
        << "the size is the header and two messages";
    Datagram d;
    ASSERT_EQ(decodeDatagram(bytes.data(), bytes.size(), d), DatagramVerdict::Accepted);
    EXPECT_EQ(d.session, 0x11223344u);
    EXPECT_EQ(d.peerSession, 0x55667788u);
    EXPECT_EQ(d.number, 7u);
    EXPECT_EQ(d.ack, 3u);
    EXPECT_EQ(d.first, 10u);
    ASSERT_EQ(d.count, 2);
    EXPECT_EQ(messageText(d, 0), "hello");
    EXPECT_EQ(messageText(d, 1), "x");
}

TEST(DatagramCodec, FieldsAreBigEndianAtTheirDocumentedOffsets) {
    const Bytes b = sampleDatagram();
    EXPECT_EQ(std::string(b.begin(), b.begin() + 3), "ZPN");
    EXPECT_EQ(b[3], 1) << "version";
    EXPECT_EQ(b[4], 0) << "flags";
    EXPECT_EQ(Bytes(b.begin() + 5, b.begin() + 9), (Bytes{0x11, 0x22, 0x33, 0x44})) << "session";
    // After the session come four-byte fields: the peer's session at 9, the datagram number at 13,
    // the acknowledgement at 17 and the first message number at 21. The number's low byte is
    // therefore at 16.
    EXPECT_EQ(b[16], 7) << "low byte of the datagram number";
    EXPECT_EQ(b[25], 2) << "message count";
    EXPECT_EQ(b[26], 0);
    EXPECT_EQ(b[27], 5) << "the first message's length";
}

TEST(DatagramCodec, EveryCutOfAValidDatagramIsTruncated) {
    const Bytes bytes = sampleDatagram();
    // The loop starts at 0 bytes and stops one short of the whole, so cuts inside the header, a
    // length and a message's text are all tried.
    for (size_t size = 0; size < bytes.size(); ++size) {
        Datagram d;
        EXPECT_EQ(decodeDatagram(bytes.data(), size, d), DatagramVerdict::Truncated) << "cut at " << size;
    }
}

struct CorruptCase {
    const char* name;
    std::function<void(Bytes&)> spoil;
    DatagramVerdict verdict;
};

// googletest finds this by its name and signature and uses it to print a parameter in its output.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

// Where a case breaks two rules, its verdict fixes which check wins. A length of 0x0401 is 1025
// bytes with only 8 left, yet it is Malformed, so the limit is tested before the bytes at hand; a
// length of 200 is within the limit and is Truncated. Zeroing one low byte is enough for the
// datagram number (7) and the first message number (10), as their upper bytes are zero already.
// With the first number at 0xffffffff, the second message would need number 2^32.
const CorruptCase corruptCases[] = {
    {"other magic", [](Bytes& b) { b[0] = 'X'; }, DatagramVerdict::Garbage},
    {"other version", [](Bytes& b) { b[3] = 2; }, DatagramVerdict::OtherVersion},
    {"unknown flag", [](Bytes& b) { b[4] = 0x80; }, DatagramVerdict::Malformed},
    {"session zero", [](Bytes& b) { std::fill(b.begin() + 5, b.begin() + 9, 0); },
     DatagramVerdict::Malformed},
    {"datagram number zero", [](Bytes& b) { b[16] = 0; }, DatagramVerdict::Malformed},
    {"first message zero", [](Bytes& b) { b[24] = 0; }, DatagramVerdict::Malformed},
    {"message numbers past 2^32", [](Bytes& b) { std::fill(b.begin() + 21, b.begin() + 25, 0xff); },
     DatagramVerdict::Malformed},
    {"count above the maximum", [](Bytes& b) { b[25] = Datagram::maxMessages + 1; },
     DatagramVerdict::Malformed},
    {"count beyond the bytes", [](Bytes& b) { b[25] = 3; }, DatagramVerdict::Truncated},
    {"count short of the bytes", [](Bytes& b) { b[25] = 1; }, DatagramVerdict::Malformed},
    {"empty message", [](Bytes& b) { b[27] = 0; }, DatagramVerdict::Malformed},
    {"message longer than the maximum", [](Bytes& b) { b[26] = 0x04, b[27] = 0x01; },
     DatagramVerdict::Malformed},
    {"message longer than the datagram", [](Bytes& b) { b[27] = 200; }, DatagramVerdict::Truncated},
    {"a byte after the last message", [](Bytes& b) { b.push_back(0); }, DatagramVerdict::Malformed},
    {"longer than the maximum", [](Bytes& b) { b.resize(Datagram::maxSize + 1); },
     DatagramVerdict::Oversized},
};

class CorruptDatagrams : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptDatagrams, AreRefusedWithTheirReason) {
    // Each case spoils a fresh encoding, so no case sees another's damage.
    Bytes bytes = sampleDatagram();
    GetParam().spoil(bytes);
    Datagram d;
    EXPECT_EQ(decodeDatagram(bytes.data(), bytes.size(), d), GetParam().verdict) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptDatagrams, ::testing::ValuesIn(corruptCases), CaseName());

TEST(DatagramCodec, AddStopsAtTheSizeAndCountLimits) {
    static const uint8_t big[Datagram::maxMessageSize] = {};
    Datagram d;
    EXPECT_FALSE(d.add(big, 0)) << "an empty message is refused";
    EXPECT_FALSE(d.add(big, Datagram::maxMessageSize + 1)) << "a message over the maximum is refused";
    EXPECT_TRUE(d.add(big, Datagram::maxMessageSize));
    // The two-byte length counts too: encodedSize + 2 + (maxSize - encodedSize - 1) is maxSize +
    // 1. The next line asks for one byte less and fills the datagram exactly, which also shows
    // that a refused add leaves the size as it was.
    EXPECT_FALSE(d.add(big, Datagram::maxSize - d.encodedSize() - 1)) << "one byte too many for the datagram";
    EXPECT_TRUE(d.add(big, Datagram::maxSize - d.encodedSize() - 2));
    EXPECT_EQ(d.encodedSize(), Datagram::maxSize);

    // One-byte messages take three bytes each, so here the count limit is reached before the size
    // limit.
    Datagram small;
    int added = 0;
    while (small.add(big, 1))
        ++added;
    EXPECT_EQ(added, Datagram::maxMessages);
}

TEST(DatagramCodec, EncodeRefusesASmallBuffer) {
    const Bytes bytes = sampleDatagram();
    Datagram d;
    ASSERT_EQ(decodeDatagram(bytes.data(), bytes.size(), d), DatagramVerdict::Accepted);
    uint8_t out[Datagram::maxSize];
    // The buffer really holds maxSize bytes; only the size passed in is one too small, and the
    // refusal must come from that number.
    EXPECT_EQ(encodeDatagram(d, out, bytes.size() - 1), 0u);
    EXPECT_EQ(encodeDatagram(d, out, bytes.size()), bytes.size());
}

} // namespace
