#pragma once
// A short animated fireball drawn with a pooled explosion material.
class Texture;

struct Explosion {
    float x = 0, y = 0;        // world units
    Texture* shader = nullptr; // the effects manager's, lent for the explosion's life
    float life = 1;            // seconds left
    float size = 2;            // world units across
};
