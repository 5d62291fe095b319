// The world's own sine, cosine and powers give, for every argument the game can feed them, the
// numbers the desktop's C library gave before they replaced it, so that recorded games play on to
// the same end; and they compute the same on any machine (the browser build's are checked against
// these by web/check.sh, which plays replays there).
#include "game/world/WorldMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

uint32_t bitsOf(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

float floatOf(uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The world fires along the aim, aimAngle (degrees, -90..270) times pi/180 as a float; the range
// below holds every such product.
const float lowestAim = -1.5708f, highestAim = 4.7124f;

// Calls check(x) for every `stride`-th float from `from` up to `to` in size, of both signs, within
// the aim's range; returns how many it checked.
template <typename Check> long forFloatsInAimRange(float from, float to, uint32_t stride, Check check) {
    long count = 0;
    for (const uint32_t sign : {0u, 0x80000000u})
        for (uint32_t bits = bitsOf(from); bits <= bitsOf(to); bits += stride) {
            const float x = floatOf(bits | sign);
            if (x < lowestAim || x > highestAim) break;
            check(x);
            ++count;
        }
    return count;
}

// The library picks its steps by processor: ours are its steps with fused multiply-adds, so it is
// a fair yardstick only where the processor has them.
bool libraryFuses() { return __builtin_cpu_supports("fma"); }
const char* const noFusing = "this processor has no fused multiply-add, so the library takes other steps";

} // namespace

TEST(WorldMathTest, FloatSineAndCosineAreTheLibrarysForEveryAimFromTheSmallestTheLibraryComputes) {
    if (!libraryFuses()) GTEST_SKIP() << noFusing;
    // From 2^-12 up the library evaluates its polynomials; each float there is compared.
    long differing = 0;
    const long checked = forFloatsInAimRange(0x1p-12f, highestAim, 1, [&](float x) {
        if (bitsOf(WorldMath::sin(x)) != bitsOf(std::sin(x)) || bitsOf(WorldMath::cos(x)) != bitsOf(std::cos(x))) {
            if (differing++ < 5) ADD_FAILURE() << "at " << x << " (" << std::hexfloat << x << ")";
        }
    });
    EXPECT_GT(checked, 200000000) << "every float of the range was visited";
    EXPECT_EQ(differing, 0) << "of " << checked << " angles";
}

TEST(WorldMathTest, FloatSineAndCosineOfTinyAimsAreTheLibrarys) {
    if (!libraryFuses()) GTEST_SKIP() << noFusing;
    // Below 2^-12 sine is the angle and cosine 1, in the library and here; a sample of them all.
    long differing = 0;
    const long checked = forFloatsInAimRange(0.0f, 0x1p-12f, 997, [&](float x) {
        differing += bitsOf(WorldMath::sin(x)) != bitsOf(std::sin(x)) || bitsOf(WorldMath::cos(x)) != bitsOf(std::cos(x));
    });
    EXPECT_EQ(differing, 0) << "of " << checked << " angles";
}

TEST(WorldMathTest, DoubleSineAndCosineRoundToTheLibrarysFloatForTheComputersElevations) {
    if (!libraryFuses()) GTEST_SKIP() << noFusing;
    // The computer player aims at elevations in degrees (floats, -90..270) turned into radians as
    // doubles, and rounds sine and cosine to float; a dense sample of all of them.
    const double pi = 3.14159265358979323846;
    long differing = 0, checked = 0;
    for (const uint32_t sign : {0u, 0x80000000u})
        for (uint32_t bits = bitsOf(0x1p-20f); bits <= bitsOf(270.0f); bits += 61) {
            const float elevation = floatOf(bits | sign);
            if (elevation < -90.0f) break;
            const double angle = elevation * pi / 180;
            const bool same = float(WorldMath::cos(angle)) == float(std::cos(angle)) &&
                              float(WorldMath::sin(angle)) == float(std::sin(angle));
            if (!same && differing++ < 5) ADD_FAILURE() << "at " << std::hexfloat << elevation;
            ++checked;
        }
    EXPECT_EQ(differing, 0) << "of " << checked << " elevations";
}

TEST(WorldMathTest, OutsideTheirRangeTheyAnswerNotANumber) {
    const float floats[] = {120.0f, -200.0f, INFINITY, NAN};
    for (const float x : floats) {
        EXPECT_TRUE(std::isnan(WorldMath::sin(x))) << x;
        EXPECT_TRUE(std::isnan(WorldMath::cos(x))) << x;
    }
    const double doubles[] = {8.0, -9.5, INFINITY, NAN};
    for (const double x : doubles) {
        EXPECT_TRUE(std::isnan(WorldMath::sin(x))) << x;
        EXPECT_TRUE(std::isnan(WorldMath::cos(x))) << x;
    }
}

TEST(WorldMathTest, PowersOfTheComputersHomingFactorAreTheLibrarys) {
    // The computer's aim error shrinks by 0.6 to the number of shots it fired from one place. (The
    // library's powf is not always correctly rounded, 1.1f to the 56th for one; ours is.)
    for (int exponent = 0; exponent <= 400; ++exponent)
        EXPECT_EQ(bitsOf(WorldMath::power(0.6f, exponent)), bitsOf(std::pow(0.6f, float(exponent))))
            << "0.6 to the " << exponent;
}
