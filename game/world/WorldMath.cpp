#include "game/world/WorldMath.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Every float and double operation rounds to its own type (no wider intermediates), in every build.
static_assert(FLT_EVAL_METHOD == 0, "the world needs float and double arithmetic without excess precision");

namespace {

const float notANumber = std::numeric_limits<float>::quiet_NaN();

// --- float: the library's steps, each multiply-add fused ---

struct Polynomials {
    double c0, c1, c2, c3, c4; // cosine
    double s1, s2, s3;         // sine
};
// The second set gives minus the cosine, for the quadrants where it is negative.
const Polynomials polynomials[2] = {
    {0x1p0, -0x1.ffffffd0c621cp-2, 0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {-0x1p0, 0x1.ffffffd0c621cp-2, -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13}};
const double quadrantSign[4] = {1.0, -1.0, -1.0, 1.0};
const double scaledTwoOverPi = 0x1.45F306DC9C883p+23; // 2/pi * 2^24: the quadrant lands in bits 24..31
const double halfPiDouble = 0x1.921FB54442D18p0;

// The float's exponent and the top three bits of its fraction: the library's range tests.
uint32_t rangeBits(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits >> 20) & 0x7ff;
}

bool below(float x, float limit) {
    return rangeBits(x) < rangeBits(limit);
}

// Sine (even quadrant) or cosine (odd quadrant) of x in -pi/4..pi/4, given x squared.
float sineOrCosine(double x, double x2, const Polynomials& p, int quadrant) {
    if ((quadrant & 1) == 0) {
        const double x3 = x * x2;
        const double s1 = std::fma(x2, p.s3, p.s2);
        const double x7 = x3 * x2;
        const double s = std::fma(x3, p.s1, x);
        return float(std::fma(x7, s1, s));
    }
    const double x4 = x2 * x2;
    const double c2 = std::fma(x2, p.c4, p.c3);
    const double c1 = std::fma(x2, p.c1, p.c0);
    const double x6 = x4 * x2;
    const double c = std::fma(x4, p.c2, c1);
    return float(std::fma(x6, c2, c));
}

// x less the nearest multiple of pi/2, whose number lands in quadrant.
double reduceFloat(double x, int& quadrant) {
    const double r = x * scaledTwoOverPi;
    quadrant = (int32_t(r) + 0x800000) >> 24;
    return std::fma(-double(quadrant), halfPiDouble, x);
}

// Sine (cosineShift 0) or cosine (1) of a float below 120 in size, beyond pi/4.
float reducedSineOrCosine(float y, int cosineShift) {
    int quadrant = 0;
    const double x = reduceFloat(y, quadrant);
    const Polynomials& p = polynomials[(quadrant & 2) ? 1 : 0];
    return sineOrCosine(x * quadrantSign[quadrant & 3], x * x, p, quadrant ^ cosineShift);
}

const float quarterPi = float(0x1.921FB54442D18p-1), tiny = 0x1p-12f, largest = 120.0f;

// --- double: Taylor series after a reduction by pi/2 in three parts ---

// The first two parts have 33 significant bits, so their products with a quadrant number are
// exact and the reduced angle keeps its precision near the multiples.
const double halfPi1 = 1.57079632673412561417e+00;
const double halfPi2 = 6.07710050630396597660e-11;
const double halfPi3 = 2.02226624879595063154e-21;
const double twoOverPi = 6.36619772367581382433e-01;

// n! for n up to 18 is exact in a double, so each coefficient is rounded once.
constexpr double factorial(int n) {
    return n <= 1 ? 1.0 : double(n) * factorial(n - 1);
}

// On |r| <= pi/4 (plus a rounding) the terms left out lie below 2^-60 of the sum.
double sinNear(double r) {
    const double z = r * r;
    double sum = 0;
    for (int n = 17; n >= 3; n -= 2)
        sum = sum * z + ((n / 2) % 2 ? -1.0 : 1.0) / factorial(n);
    return r + r * z * sum;
}

double cosNear(double r) {
    const double z = r * r;
    double sum = 0;
    for (int n = 18; n >= 4; n -= 2)
        sum = sum * z + ((n / 2) % 2 ? -1.0 : 1.0) / factorial(n);
    return (1.0 - 0.5 * z) + z * z * sum;
}

double reduceDouble(double x, int& quadrant) {
    const double q = std::nearbyint(x * twoOverPi);
    quadrant = int(q) & 3;
    return ((x - q * halfPi1) - q * halfPi2) - q * halfPi3;
}

// Sine (shift 0) or cosine (shift 1) as the quadrant turns: sin, cos, -sin, -cos.
double quadrantValue(double r, int quadrant) {
    switch (quadrant & 3) {
    case 0:
        return sinNear(r);
    case 1:
        return cosNear(r);
    case 2:
        return -sinNear(r);
    default:
        return -cosNear(r);
    }
}

} // namespace

float WorldMath::sin(float radians) {
    if (below(radians, quarterPi)) return below(radians, tiny) ? radians : sineOrCosine(radians, double(radians) * radians, polynomials[0], 0);
    if (below(radians, largest)) return reducedSineOrCosine(radians, 0);
    return notANumber;
}

float WorldMath::cos(float radians) {
    if (below(radians, quarterPi)) return below(radians, tiny) ? 1.0f : sineOrCosine(radians, double(radians) * radians, polynomials[0], 1);
    if (below(radians, largest)) return reducedSineOrCosine(radians, 1);
    return notANumber;
}

double WorldMath::sin(double radians) {
    if (!(std::fabs(radians) < 8)) return notANumber;
    int quadrant = 0;
    const double r = reduceDouble(radians, quadrant);
    return quadrantValue(r, quadrant);
}

double WorldMath::cos(double radians) {
    if (!(std::fabs(radians) < 8)) return notANumber;
    int quadrant = 0;
    const double r = reduceDouble(radians, quadrant);
    return quadrantValue(r, quadrant + 1);
}

// Multiplied out in two doubles (a head and the error it leaves), so that only the last rounding
// to float counts.
float WorldMath::power(float base, int exponent) {
    double head = 1.0, tail = 0.0;
    for (int i = 0; i < exponent; ++i) {
        const double product = head * base;
        const double lost = std::fma(head, double(base), -product);
        tail = tail * base + lost;
        head = product + tail;
        tail -= head - product;
    }
    return float(head + tail);
}
