#pragma once
// Small vector types for building models. Model space: x forward, y up, z towards the viewer of the
// side view (the game looks down -z), so a face is front-facing when its corners run counter-clockwise
// seen from +z.
#include <cmath>
#include <vector>

struct Vec2 {
    float x, y;
};

struct Vec3 {
    float x, y, z;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 normalized(Vec3 a) {
    float len = std::sqrt(dot(a, a));
    return len > 0 ? a * (1.0f / len) : Vec3{0, 0, 0};
}

constexpr float degToRad = 3.14159265358979f / 180.0f;

// A rotation by angle degrees (counter-clockwise) followed by a translation, in the x-y plane.
struct Transform2 {
    float c = 1, s = 0;
    Vec2 offset{0, 0};

    static Transform2 make(Vec2 offset, float degrees) {
        return {std::cos(degrees * degToRad), std::sin(degrees * degToRad), offset};
    }
    Vec2 apply(Vec2 p) const { return {c * p.x - s * p.y + offset.x, s * p.x + c * p.y + offset.y}; }
    // this after inner: first inner, then this
    Transform2 then(const Transform2& inner) const {
        return {c * inner.c - s * inner.s, s * inner.c + c * inner.s, apply(inner.offset)};
    }
};

// Points of a convex outline, counter-clockwise.
using Outline = std::vector<Vec2>;
