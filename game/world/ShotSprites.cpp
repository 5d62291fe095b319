/*
 * Draws a special shot's picture as a centred blended quad, using the kind to find a texture slot
 * that is filled on first use.
 */
#include "game/world/ShotSprites.h"

#include "engine/render/VertexBatch.h"
#include "engine/resources/Texture.h"
#include "game/world/ShotKind.h"

#include <GL/gl.h>

namespace {

// Entry k belongs to kind firstSpecial + k, so reordering these paths swaps the pictures.
const char* const spritePaths[specialCount] = {"data/cluster_bomb.png", "data/dirt_bomb.png",
                                               "data/bouncing_rocket.png"};
Texture* sprites[specialCount] = {};

// Indexes both tables unchecked, so callers must rule out other kinds first, as draw does.
Texture& spriteOf(int kind) {
    Texture*& sprite = sprites[kind - firstSpecial];
    if (!sprite) {
        sprite = new Texture(spritePaths[kind - firstSpecial]);
        sprite->upload();
    }
    return *sprite;
}

} // namespace

bool ShotSprites::has(int kind) {
    return isSpecial(kind);
}

void ShotSprites::draw(int kind, float halfWidth, float halfHeight) {
    if (!has(kind)) return;
    Texture& sprite = spriteOf(kind);
    glColor3f(1, 1, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    sprite.begin();
    VertexBatch::shared().centredQuad(halfWidth, halfHeight, sprite.coordUnits());
    sprite.end();
}
