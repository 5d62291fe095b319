// The version check of the sound library: only an older linked library is refused.
#include "game/audio/SoundDevice.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// `older` is the expected answer to whether `version` comes before `than`. The numbers in each
// brace are major, minor and patch, in SDL_version's own order.
struct VersionCase {
    const char* name;
    SDL_version version, than;
    bool older;
};

// A higher component decides before a lower one is looked at: 1.1.99 is older than 1.2.0 although
// 99 exceeds 0.
const VersionCase versionCases[] = {
    {"same", {1, 2, 12}, {1, 2, 12}, false},
    {"older patch", {1, 2, 11}, {1, 2, 12}, true},
    {"newer patch", {1, 2, 13}, {1, 2, 12}, false},
    {"older minor with a higher patch", {1, 1, 99}, {1, 2, 0}, true},
    {"patch 9 against 12, not compared as decimals", {1, 2, 9}, {1, 2, 12}, true},
    {"newer major", {2, 0, 0}, {1, 2, 12}, false},
};

class SoundDeviceVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SoundDeviceVersions, AreComparedComponentByComponent) {
    const VersionCase& c = GetParam();
    // The version fields are 8-bit unsigned integers, which a stream would print as characters,
    // hence the int casts in the message.
    EXPECT_EQ(SoundDevice::isOlder(c.version, c.than), c.older)
        << int(c.version.major) << "." << int(c.version.minor) << "." << int(c.version.patch)
        << (c.older ? " is" : " is not") << " older than " << int(c.than.major) << "." << int(c.than.minor)
        << "." << int(c.than.patch);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundDeviceVersions, ::testing::ValuesIn(versionCases), CaseName());

TEST(SoundDevice, TheLibraryWeRunWithIsNotOlderThanTheOneWeWereBuiltWith) {
    EXPECT_FALSE(SoundDevice::isLinkedLibraryOlder()) << "the installed SDL_mixer passes the version check";
}

} // namespace
