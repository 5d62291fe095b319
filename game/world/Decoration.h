#pragma once
// One decorative textured quad of a map, as read from its decorations file. Drawing only: where
// it is drawn never touches the rules of play.
#include "engine/resources/Texture.h"

#include <GL/gl.h>
#include <memory>

class Ground;

struct Decoration {
    // A lower edge this far above the map's ground (world units) still stands on it: the shipped
    // trees and rocks are sunk a little into it, their clouds and suns lie units higher.
    static constexpr float standingReach = 0.3f;

    int tag = 0;                  // read from the file; nothing uses it
    float x = 0, y = 0;           // lower-left corner, world units
    float scaleX = 0, scaleY = 0; // width and height, world units
    float angle = 0;              // degrees, counter-clockwise about the lower-left corner
    GLenum sourceBlend = GL_ONE;  // blend factors of the quad
    GLenum destinationBlend = GL_ONE;
    std::unique_ptr<Texture> texture; // owned, uploaded

    // True when the middle of the lower edge lies on the map's own ground (at most standingReach
    // above it, or sunk into it): a tree, a rock. False for one in the sky: a cloud, the sun.
    bool standsOn(const Ground& ground) const;
    // How far up (down when negative) the quad is drawn from its place in the file, world units:
    // one that stands on the ground rests on the highest ground left under the middle third of
    // its lower edge (a trunk's width, a rock's belly), so it sinks into a crater dug under it,
    // keeps its place beside one, and rides up on a heap raised under it. 0 for one in the sky,
    // and always 0 while the ground is the map's own (the classic game draws it where it was).
    float liftOn(const Ground& ground) const;
};
