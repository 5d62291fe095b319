#pragma once
// The world's own sine and cosine (and the computer player's), so that every build of the game,
// whatever its C library, computes the same numbers to the last bit. The float versions take the
// steps of the desktop's C library on a processor with fused multiply-add, so replays recorded
// before keep their results; the double versions are exact to a few units of a double's last bit,
// enough that rounding them to float (as the computer player does) gives the library's float.
class WorldMath {
public:
    // For |radians| < 120 (the world's angles lie in -pi/2..3pi/2); NaN beyond.
    static float sin(float radians);
    static float cos(float radians);
    // For |radians| < 8; NaN beyond.
    static double sin(double radians);
    static double cos(double radians);
    // base to the power exponent for exponent >= 0, rounded once to float (as a correctly rounded
    // library gives it).
    static float power(float base, int exponent);
};
