#include "game/world/Bonus.h"

#include "engine/render/VertexBatch.h"
#include "engine/resources/Texture.h"
#include "game/world/ShotKind.h"

#include <GL/gl.h>

namespace {

// The pictures of health, ammunition and the three specials' crates: each loaded by the first bonus
// that shows it, kept for the run.
const int pictureCount = 2 + specialCount;
const char* const picturePaths[pictureCount] = {"data/health_bonus.png", "data/ammo_bonus.png",
                                                "data/cluster_crate.png", "data/dirt_crate.png",
                                                "data/bounce_crate.png"};
Texture* pictures[pictureCount] = {};

Texture& pictureOf(int kind, int special) {
    if (!pictures[Health]) {
        // The first two together, in the order the game always loaded them.
        pictures[Health] = new Texture(picturePaths[Health]);
        pictures[Ammo] = new Texture(picturePaths[Ammo]);
        pictures[Health]->upload();
        pictures[Ammo]->upload();
    }
    const int k = kind == SpecialCrate && isSpecial(special) ? 2 + special - firstSpecial
                  : kind == Ammo                             ? Ammo
                                                             : Health;
    if (!pictures[k]) {
        pictures[k] = new Texture(picturePaths[k]);
        pictures[k]->upload();
    }
    return *pictures[k];
}

} // namespace

Bonus::Bonus(int kind, float x, float y, int special)
    : kind(kind), special(special), x(x), y(y), previousY(y) {}

void Bonus::update(float dt) {
    if (falling) {
        y += dt * vy;
        vy -= dt * gravity;
    }
    age += dt;
    if (age > hopSeconds) {
        age = 0;
        falling = true;
        // This tick's flight step is already done, so y still equals the ground; landOn() compares
        // strictly and lets the hop stand.
        vy = hopSpeed;
    }
}

void Bonus::landOn(float ground) {
    if (ground > y) {
        falling = false;
        y = ground;
    } else if (!falling && ground < y) {
        // The ground was lowered under a landed bonus: it drops back onto it.
        falling = true;
        // vy still holds the speed of the last landing, which would otherwise start this drop.
        vy = 0;
    }
}

void Bonus::draw(float between) const {
    glColor3f(1, 1, 1);
    glDisable(GL_BLEND);
    glPushMatrix();
    glTranslatef(x, previousY + (y - previousY) * between, 0);
    Texture& picture = pictureOf(kind, special);
    picture.begin();
    VertexBatch::shared().centredQuad(halfSize, halfSize, picture.coordUnits());
    picture.end();
    glPopMatrix();
}
