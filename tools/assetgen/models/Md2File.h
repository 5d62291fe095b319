#pragma once
// The MD2 key-frame model format ("IDP2", version 8): writing, reading back and checking against the
// rules the game's loader applies. Positions are in model space (x forward, y up, z towards the viewer);
// the file stores them with its second and third axes swapped (the file's third axis is up).
#include "models/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

struct Md2Frame {
    std::string name;           // at most 15 characters: a prefix without digits, then the frame number
    std::vector<Vec3> vertices; // model space, one per model vertex
};

struct Md2Triangle {
    int vertex[3];   // indices into a frame's vertices, counter-clockwise seen from the front
    int texCoord[3]; // indices into texCoords
};

struct Md2Mesh {
    int skinWidth = 0, skinHeight = 0; // pixels
    std::string skinName;              // recorded in the file, not used by the game
    std::vector<Vec2> texCoords;       // skin pixels, t counted from the top row; stored rounded
    std::vector<Md2Triangle> triangles;
    std::vector<Md2Frame> frames;
};

struct Md2Animation {
    std::string name; // the frames' common prefix
    int first, last;  // frame indices, inclusive
};

constexpr int md2MaxFrameBytes = 8320; // the game's frame buffer

std::vector<uint8_t> encodeMd2(const Md2Mesh& mesh); // frames quantised to bytes per axis
// Reads what encodeMd2 writes, applying every check the game's loader needs to be safe;
// a file that fails one ends the generator with a message naming path.
Md2Mesh decodeMd2(const std::vector<uint8_t>& bytes, const std::string& path);
// Groups frames as the game does: prefix up to the first digit, a new animation whenever the prefix
// changes or the number is not the previous frame's number plus one.
std::vector<Md2Animation> groupAnimations(const std::vector<Md2Frame>& frames);
