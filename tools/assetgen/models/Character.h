#pragma once
// The players' character: a little gunner in a helmet, built from extruded outlines hung on a flat
// skeleton that bends in the side-view plane only (the game shows it strictly from the side).
// Units are model units: feet at y = -10, so the game's 0.1 lift sets the soles on the ground; about
// 70 units tall; facing +x. Parts are stored back to front, because the game draws without a depth test.
#include "common/Image.h"
#include "models/Geometry.h"
#include "models/Md2File.h"

#include <string>
#include <vector>

enum Bone {
    Root, // the hips; its transform is the pose's position and lean
    Torso,
    Head,
    UpperArmNear,
    ForeArmNear,
    UpperArmFar,
    ForeArmFar,
    ThighNear,
    ShinNear,
    FootNear,
    ThighFar,
    ShinFar,
    FootFar,
    BoneCount
};

enum class Style {
    Torso,
    Pelvis,
    Head,
    Nose,
    Helmet,
    Brim,
    Backpack,
    Bedroll,
    Antenna,
    UpperArm,
    ForeArm,
    Hand,
    Thigh,
    Shin,
    Boot
};

struct Part {
    Bone bone;
    Style style;
    bool far;        // on the far side of the body: painted darker
    Outline outline; // in the bone's space, convex, counter-clockwise
    float z0, z1;    // depth range, z0 < z1
};

// Joint angles in degrees, counter-clockwise seen from the viewer: a hanging limb swings forward with a
// positive angle, a knee bends with a negative one, an elbow with a positive one.
struct Limb {
    float upper = 0, lower = 0, end = 0; // shoulder/hip, elbow/knee, (unused)/ankle
};

struct Pose {
    float x = 0;    // hips, forward of the origin
    float lift = 0; // height of the lowest point above the ground
    float lean = 0; // whole body about the hips; positive leans back
    float spine = 0, neck = 0;
    Limb arm[2], leg[2]; // [0] near side, [1] far side
};

struct Animation {
    std::string name; // frame name prefix: letters only
    std::vector<Pose> frames;
};

constexpr float groundY = -10.0f; // model height of the soles when standing
constexpr float skinPixelsPerUnit = 3.5f;

std::vector<Part> characterParts();           // in drawing order, back to front
std::vector<Animation> characterAnimations(); // in the order the game indexes them

struct SkinRegion {
    int x, y;         // top-left pixel of the painted outline's bounding box
    Vec2 min, max;    // the outline's bounding box in bone space
    int sideX, sideY; // a small patch for the extruded sides
};
// Places every part's outline on a skin of the given size; fails when they do not fit.
std::vector<SkinRegion> layoutSkin(const std::vector<Part>& parts, int size);
Image paintSkin(const std::vector<Part>& parts, const std::vector<SkinRegion>& regions, int size);

// The whole character: mesh with every animation's frames, and its skin.
struct CharacterModel {
    Md2Mesh mesh;
    Image skin;
};
CharacterModel buildCharacter();
