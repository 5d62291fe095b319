// Replays: written and read back bit for bit, played to the live round's end, and every kind of
// damaged file refused with a reason, never a crash.
#include "engine/resources/DataFile.h"
#include "game/TickPacer.h"
#include "game/replay/ComputerRound.h"
#include "game/replay/ReplayCheck.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// One computer-against-computer bomb round on a shipped map, recorded once for all tests.
const Replay& computerRound() {
    // A function-local static is filled by whichever test asks first, so the tests can run alone
    // or in any order. Callers get a const reference; a test that wants to alter the round must
    // copy it.
    static const Replay round = [] {
        std::string map;
        DataFile::read("data/tepeler.map", DataFile::textLimit, map);
        return recordComputerRound(77, map, BombRound, 3, 120 * 600);
    }();
    return round;
}

// Fills out and why through the caller's references, and hands over the exact size so that the
// decoder knows where the bytes end.
ReplayStatus decode(const std::vector<uint8_t>& bytes, Replay& out, std::string& why) {
    return decodeReplay(bytes.data(), bytes.size(), out, why);
}

// The bytes with their checksum made right again, as a careful forger would.
std::vector<uint8_t> resealed(std::vector<uint8_t> bytes) {
    // The last 8 bytes are the old checksum and are not part of what is hashed. The input must
    // hold at least 8 bytes, or the unsigned subtraction wraps to a huge size.
    bytes.resize(bytes.size() - 8);
    // 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64.
    // Swapping the two steps would give a different hash.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 0x100000001B3ull;
    // Appended lowest byte first: a hash of 0x0102030405060708 ends the file as 08 07 06 05 04 03
    // 02 01.
    for (int i = 0; i < 8; ++i)
        bytes.push_back(uint8_t(hash >> (8 * i)));
    return bytes;
}

TEST(Replay, AComputerRoundPlaysBackToTheLiveWinnerTicksAndHash) {
    const Replay& live = computerRound();
    ASSERT_NE(live.winner, -1) << "the computers finish the round";
    Replay read;
    std::string why;
    ASSERT_EQ(decode(encodeReplay(live), read, why), ReplayStatus::Ok) << why;
    // Comparing the encoded bytes covers every field the format stores.
    EXPECT_EQ(encodeReplay(read), encodeReplay(live)) << "read back bit for bit";
    // Each run starts from a fresh World, so a second run that differs would show state kept
    // outside the World or changed in the replay by playing it.
    for (int run = 0; run < 2; ++run) {
        World world(read.seed, read.rules);
        playReplay(read, world);
        EXPECT_EQ(world.winnerIndex(), live.winner) << "run " << run;
        EXPECT_EQ(world.ticks(), live.endTick) << "run " << run;
        EXPECT_EQ(world.stateHash(), live.finalHash) << "run " << run;
    }
}

// One patch to a valid file: value overwrites the bytes at offset, so the length stays the same,
// and status is what decoding must then return.
struct ForgedCase {
    const char* what;
    size_t offset; // of the patched field, from the start
    std::vector<uint8_t> value;
    ReplayStatus status;
};

// The special shots fired in a replay played back.
int specialsFiredIn(const Replay& replay) {
    World world(replay.seed, replay.rules);
    int fired = 0;
    // next is the index of the first entry not yet applied. The header has no step because
    // world.tick() moves the loop on; due entries go in before the tick they belong to.
    for (size_t next = 0; world.ticks() < replay.endTick;) {
        next = applyDueEntries(replay, next, world);
        world.tick();
        // Events are cleared after every tick, so each one is counted once; the condition adds 0
        // or 1.
        for (int e = 0; e < world.eventCount(); ++e)
            fired += world.events()[e].kind == WorldEvent::ShotFired && isSpecial(world.events()[e].special);
        world.clearEvents();
    }
    return fired;
}

// Rounds under wind, craters and sudden death (each alone and all together) are written in the
// second format, with specials in the third; read back bit for bit, they play to the live round's
// hash, and --check names the rules. In the round with specials the computers fire one.
TEST(Replay, RoundsUnderTheAddedRulesPlayBackToTheLiveHashAndNameTheirRules) {
    struct Case {
        const char* name;
        int wind;
        bool craters;
        int suddenDeath;
        bool specials;
        const char* rulesLine;
    };
    const Case cases[] = {
        {"strong wind", 2, false, 0, false,
         "rules: start_health = 5, max_health = 10, wind = 2, craters = 0, sudden_death = 0, specials = 0\n"},
        {"craters", 0, true, 0, false,
         "rules: start_health = 5, max_health = 10, wind = 0, craters = 1, sudden_death = 0, specials = 0\n"},
        {"sudden death", 0, false, 20, false,
         "rules: start_health = 5, max_health = 10, wind = 0, craters = 0, sudden_death = 20, specials = "
         "0\n"},
        {"all three", 1, true, 40, false,
         "rules: start_health = 5, max_health = 10, wind = 1, craters = 1, sudden_death = 40, specials = "
         "0\n"},
        {"specials with craters", 0, true, 0, true,
         "rules: start_health = 5, max_health = 10, wind = 0, craters = 1, sudden_death = 0, specials = "
         "1\n"},
        {"all four", 1, true, 40, true,
         "rules: start_health = 5, max_health = 10, wind = 1, craters = 1, sudden_death = 40, specials = "
         "1\n"},
    };
    std::string map;
    // Stops the whole test if the map cannot be read, as every case below records on it.
    ASSERT_TRUE(DataFile::read("data/vadi.map", DataFile::textLimit, map));
    TempDir folder;
    for (const Case& c : cases) {
        // A new WorldRules for each case keeps the default health values, which the expected lines
        // give as 5 and 10.
        WorldRules rules;
        rules.wind = c.wind, rules.craters = c.craters, rules.suddenDeath = c.suddenDeath;
        rules.specials = c.specials;
        const Replay live = recordComputerRound(5, map, RocketRound, 3, 120 * 300, rules);
        EXPECT_NE(live.winner, -1) << c.name << ": the computers finish the round";
        const std::vector<uint8_t> bytes = encodeReplay(live);
        // Byte 4 is the low byte of the two-byte format number that follows the four-byte file
        // mark.
        EXPECT_EQ(bytes[4], c.specials ? 3 : 2) << c.name << ": the first format that holds the rules";
        // Only "specials with craters" gets here; "all four" also has sudden death and is not
        // required to fire a special.
        if (c.specials && !c.suddenDeath) {
            EXPECT_GT(specialsFiredIn(live), 0) << c.name << ": a crate's special was fired";
        }
        // Building the string from a range keeps the zero bytes in the binary data.
        const std::string path = folder.write("round.zrp", std::string(bytes.begin(), bytes.end()));
        // GoogleTest allows one stdout capture at a time, so it must be ended by GetCapturedStdout
        // before the next case starts another.
        testing::internal::CaptureStdout();
        const int exitCode = checkReplayFile(path.c_str());
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(exitCode, 0) << c.name << ": " << printed;
        // Takes the first line with its newline. If there is none, npos + 1 wraps to 0 and the
        // comparison sees an empty string, which fails without throwing.
        EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), c.rulesLine) << c.name;
    }
}

// Replays recorded by earlier games (the classic rules, format version 2's rules, and specials)
// still play to the hash their live game recorded: a new rule off changes no hash.
TEST(Replay, TheShippedReplaysOfEveryFormatStillCheckToTheirLiveEnds) {
    for (const char* path : {"fuzz/seeds/replay/bombs-tepeler.zrp", "fuzz/seeds/replay/rockets-vadi.zrp",
                             "fuzz/seeds/replay/bombs-vadi-wind-craters-sudden-death.zrp",
                             "fuzz/seeds/replay/rockets-vadi-craters-specials.zrp"}) {
        testing::internal::CaptureStdout();
        const int exitCode = checkReplayFile(path);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(exitCode, 0) << path << ": " << printed;
    }
}

// Rules are switched on one after another in a copy of the shared round, taking the format from 1
// to 2 to 3. The third format then serves as the base for the patches, since it holds all the
// added rules.
TEST(Replay, OnlyHealthRulesAreWrittenInTheFirstFormatAndAddedRulesOutOfRangeAreRefused) {
    Replay replay = computerRound();
    EXPECT_EQ(encodeReplay(replay)[4], 1) << "the classic rules keep the first format";
    replay.rules.craters = true;
    EXPECT_EQ(encodeReplay(replay)[4], 2) << "craters alone: the second format";
    replay.rules.specials = true;
    const std::vector<uint8_t> good = encodeReplay(replay);
    // The added rules follow the mark (4), format (2), version length (4), version text, seed (8)
    // and two health values (4 each). With a version text of 5 characters that is 31: wind at 31,
    // craters at 32, sudden death at 33 to 36, specials at 37.
    const size_t rulesAt = 4 + 2 + 4 + replay.gameVersion.size() + 8 + 4 + 4;
    // Numbers are stored low byte first: 0x20, 0x1c is 0x1c20 = 7200 seconds, or two hours, and
    // four 0xff bytes are -1.
    const ForgedCase cases[] = {
        {"a wind of 3", rulesAt, {3}, ReplayStatus::Corrupt},
        {"a crater byte of 2", rulesAt + 1, {2}, ReplayStatus::Corrupt},
        {"a sudden death of two hours", rulesAt + 2, {0x20, 0x1c, 0, 0}, ReplayStatus::Corrupt},
        {"a negative sudden death", rulesAt + 2, {0xff, 0xff, 0xff, 0xff}, ReplayStatus::Corrupt},
        {"a specials byte of 2", rulesAt + 6, {2}, ReplayStatus::Corrupt},
    };
    for (const ForgedCase& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::copy(c.value.begin(), c.value.end(), bytes.begin() + long(c.offset));
        Replay out;
        std::string why;
        // With the checksum made right again, the refusal has to come from the check on the field
        // itself.
        EXPECT_EQ(decode(resealed(bytes), out, why), c.status) << c.what << ": " << why;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    Replay out;
    std::string why;
    // The unpatched bytes must decode, which shows that the refusals above come from the patches
    // and not from the base file.
    ASSERT_EQ(decode(good, out, why), ReplayStatus::Ok) << why;
    EXPECT_TRUE(out.rules.craters);
    EXPECT_TRUE(out.rules.specials);
}

// The window's way: frames of any length, as many ticks as each calls for.
TEST(Replay, FramesOfWildlyVaryingLengthsEndTheSame) {
    const Replay& live = computerRound();
    // A fixed seed repeats the same frames on each run with the same standard library.
    std::mt19937 random(9);
    std::uniform_real_distribution<double> frameLength(0.0, 0.4);
    World world(live.seed, live.rules);
    TickPacer pacer(World::tickSeconds);
    size_t next = 0;
    while (world.ticks() < live.endTick) {
        // The frame's length is drawn once, in the loop's first clause. The second condition stops
        // in mid-frame at endTick; without it a long last frame would run past the recorded end
        // and change the hash.
        for (int k = pacer.ticksFor(frameLength(random)); k > 0 && world.ticks() < live.endTick; --k) {
            // Entries are applied before every tick, not once per frame, or those due later in a
            // long frame would come at the wrong tick.
            next = applyDueEntries(live, next, world);
            world.tick();
            world.clearEvents();
        }
    }
    EXPECT_EQ(world.winnerIndex(), live.winner);
    EXPECT_EQ(world.stateHash(), live.finalHash);
}

TEST(Replay, TruncatedAtEveryByteIsRefused) {
    const std::vector<uint8_t> bytes = encodeReplay(computerRound());
    // Stops one short of the full size, as the whole file is valid. Size 0 is tried too, where
    // data() may be null.
    for (size_t size = 0; size < bytes.size(); ++size) {
        Replay out;
        std::string why;
        // A separate vector of just the cut bytes, so a read past the cut leaves the vector
        // instead of finding the rest of the good file.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(size));
        EXPECT_NE(decode(cut, out, why), ReplayStatus::Ok) << "cut to " << size << " bytes";
        EXPECT_FALSE(why.empty()) << "a reason for " << size << " bytes";
    }
}

TEST(Replay, RandomBytesAndFlippedBitsAreRefused) {
    std::mt19937 random(1);
    const std::vector<uint8_t> good = encodeReplay(computerRound());
    // Odd rounds flip one bit of a good file; even rounds use up to 299 random bytes, and every
    // fourth round puts a real header in front of them.
    for (int n = 0; n < 2000; ++n) {
        std::vector<uint8_t> bytes = good;
        if (n % 2) {
            // Exactly one bit changes. Each FNV-1a step is reversible, so a single altered byte
            // always gives another hash for the same length.
            bytes[random() % bytes.size()] ^= uint8_t(1 << (random() % 8));
        } else {
            bytes.resize(random() % 300);
            for (uint8_t& byte : bytes)
                byte = uint8_t(random());
            // The six copied bytes are the mark and the format number, which let the random rest
            // get past the header checks. The size test keeps the copy inside the vector.
            if (bytes.size() > 6 && n % 4 == 0) std::copy(good.begin(), good.begin() + 6, bytes.begin());
        }
        Replay out;
        std::string why;
        EXPECT_NE(decode(bytes, out, why), ReplayStatus::Ok) << "damaged file " << n;
    }
}

TEST(Replay, OtherVersionsAndAbsurdFieldsAreRefusedWithTheirReason) {
    const std::vector<uint8_t> good = encodeReplay(computerRound());
    const size_t afterVersion = 4 + 2 + 4 + computerRound().gameVersion.size();
    // These offsets hold only for the first format, which has no added rules before the end tick.
    // With a version text of 5 characters, afterVersion is 15, the end tick is at 31, the winner
    // at 39, the hash at 40 and the entry count at 48; the first entry's type is then at 60, after
    // the count and an 8-byte tick.
    const size_t endTickAt = afterVersion + 8 + 4 + 4, winnerAt = endTickAt + 8, countAt = winnerAt + 1 + 8;
    const ForgedCase cases[] = {
        {"another version", 4, {4, 0}, ReplayStatus::OtherVersion},
        {"not a replay", 0, {'P', 'N', 'G', 0}, ReplayStatus::Corrupt},
        {"a game version of 4 GB", 6, {0xff, 0xff, 0xff, 0xff}, ReplayStatus::Corrupt},
        {"a negative start health", afterVersion + 8, {0xff, 0xff, 0xff, 0xff}, ReplayStatus::Corrupt},
        {"a session of centuries", endTickAt + 7, {0x7f}, ReplayStatus::Corrupt},
        {"a third player won", winnerAt, {5}, ReplayStatus::Corrupt},
        {"four billion entries", countAt, {0xff, 0xff, 0xff, 0xff}, ReplayStatus::Corrupt},
        {"an entry of unknown type", countAt + 4 + 8, {9}, ReplayStatus::Corrupt},
        {"a map text of 4 GB", countAt + 4 + 8 + 1, {0xff, 0xff, 0xff, 0x7f}, ReplayStatus::Corrupt},
    };
    for (const ForgedCase& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::copy(c.value.begin(), c.value.end(), bytes.begin() + long(c.offset));
        // The file of another version keeps its stale checksum, so OtherVersion has to be reported
        // even when the checksum does not match.
        if (c.status != ReplayStatus::OtherVersion) bytes = resealed(bytes);
        Replay out;
        std::string why;
        EXPECT_EQ(decode(bytes, out, why), c.status) << c.what << ": " << why;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

// A file whose recorded end was altered (its checksum made right again, as by encodeReplay) reads
// well but plays to another end: --check says so and exits 1, whichever of the three differs.
struct AlteredEndCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*alter)(Replay&);
    int exitCode;
};

TEST(Replay, TheCheckComparesTheWinnerTheTicksAndTheHash) {
    // The unaltered case must pass, or the failures of the others would prove nothing. 1 - winner
    // swaps 0 and 1, which relies on the shared round having a winner.
    const AlteredEndCase cases[] = {
        {"as recorded", [](Replay&) {}, 0},
        {"the other winner", [](Replay& r) { r.winner = 1 - r.winner; }, 1},
        {"no winner", [](Replay& r) { r.winner = -1; }, 1},
        {"another hash", [](Replay& r) { r.finalHash ^= 1; }, 1},
        {"a tick less", [](Replay& r) { r.endTick -= 1; }, 1},
    };
    TempDir dir;
    for (const AlteredEndCase& c : cases) {
        // A new copy for each case, so that alterations do not add up.
        Replay altered = computerRound();
        c.alter(altered);
        const std::vector<uint8_t> bytes = encodeReplay(altered);
        const std::string path = dir.write("altered.zrp", std::string(bytes.begin(), bytes.end()));
        testing::internal::CaptureStdout();
        const int code = checkReplayFile(path.c_str());
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.exitCode) << c.what << ": " << said;
        const size_t recordedAt = said.find("plays differently");
        // The phrase must appear exactly when the exit code is 1: neither a silent failure nor a
        // complaint about a matching replay passes.
        EXPECT_EQ(recordedAt != std::string::npos, c.exitCode == 1) << c.what << ": " << said;
        if (recordedAt != std::string::npos) {
            // Indexed by winner + 1, so -1 gives "none", 0 "blue" and 1 "red".
            const char* names[] = {"none", "blue", "red"};
            // The search starts at the phrase, so a winner printed before it does not count.
            EXPECT_NE(said.find(std::string("winner: ") + names[altered.winner + 1], recordedAt),
                      std::string::npos)
                << c.what << ": the recorded end follows: " << said;
        }
    }
}

} // namespace
