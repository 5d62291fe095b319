#pragma once
// The special shots' pictures (data/cluster_bomb.png, dirt_bomb.png, bouncing_rocket.png), shared
// by the shots in flight and the corner panel that shows a loaded special. Each is loaded the
// first time it is drawn and kept for the run, so a game without specials never loads them.
// Premultiplied: drawn with (ONE, ONE_MINUS_SRC_ALPHA).
class ShotSprites {
public:
    // Whether `kind` (a ShotKind) has a picture of its own: the three specials.
    static bool has(int kind);
    // Its picture on a quad from (-halfWidth, -halfHeight) to (halfWidth, halfHeight), white,
    // with that blend set and blending on; nothing for a kind without a picture. GL context current.
    static void draw(int kind, float halfWidth, float halfHeight);
};
