#pragma once
// A small software stand-in for the game's 2D drawing, used only for previews: an 800 x 600 picture
// of the 20 x 20 world (40 x 30 px per unit), textured quads with OpenGL's blend factors, and the
// terrain drawn by the map rules (sky gradient, ground colour ramp times a repeating detail texture).
#include "common/Image.h"
#include "visuals/Paint.h"

enum class Blend { Zero, One, SrcAlpha, OneMinusSrcAlpha, OneMinusSrcColour, OneMinusDstAlpha };

float heightAt(const float heights[21], float x); // linear between samples, x clamped to 0..20

Blend blendFromName(const char* name); // the GL_ name as written in data files; unknown names are One

struct Quad {
    float x = 0, y = 0;          // lower-left corner, world units
    float width = 1, height = 1; // world units
    float angle = 0;             // degrees, counter-clockwise about the lower-left corner
    float s0 = 0, t0 = 0, s1 = 1,
          t1 = 1;             // texture coordinates at the corners (t = 0 is the picture's bottom)
    Color colour{1, 1, 1, 1}; // modulates the texture
    Blend src = Blend::SrcAlpha, dst = Blend::OneMinusSrcAlpha;
    bool repeat = false;     // texture wrap: repeat or clamp
    bool groundOnly = false; // drawn only on the ground, as the stencil mark allows
};

class Scene {
public:
    Scene();
    void drawSky(Color up, Color down);
    void drawGround(const float heights[21], Color base, Color perUnit, const Image& detail,
                    float detailScale);
    void drawQuad(const Image& texture, const Quad& q);
    const Image& picture() const { return screen; }

private:
    Image screen;
    float ground[21] = {};
};
