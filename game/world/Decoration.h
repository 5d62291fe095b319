#pragma once
// One decorative textured quad of a map, as read from its decorations file.
#include "engine/resources/Texture.h"

#include <GL/gl.h>
#include <memory>

struct Decoration {
    int tag = 0;                  // read from the file; nothing uses it
    float x = 0, y = 0;           // lower-left corner, world units
    float scaleX = 0, scaleY = 0; // width and height, world units
    float angle = 0;              // degrees, counter-clockwise about the lower-left corner
    GLenum sourceBlend = GL_ONE;  // blend factors of the quad
    GLenum destinationBlend = GL_ONE;
    std::unique_ptr<Texture> texture; // owned, uploaded
};
