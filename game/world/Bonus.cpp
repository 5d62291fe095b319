/*
 * Moves a bonus as a small falling body and draws it as a textured square. Each tick needs
 * update() first and landOn() after it, since update() can sink a falling bonus below the ground
 * and landOn() lifts it back.
 */
#include "game/world/Bonus.h"

#include "engine/render/VertexBatch.h"
#include "engine/resources/Texture.h"

#include <GL/gl.h>

namespace {

// The pictures of the two kinds (Health, Ammo): loaded by the first bonus, kept for the run.
Texture* pictures[2] = {};

Texture& pictureOf(int kind) {
    if (!pictures[Health]) {
        pictures[Health] = new Texture("data/health_bonus.png");
        pictures[Ammo] = new Texture("data/ammo_bonus.png");
        pictures[Health]->upload();
        pictures[Ammo]->upload();
    }
    return *pictures[kind == Ammo ? Ammo : Health];
}

} // namespace

Bonus::Bonus(int kind, float x, float y) : kind(kind), x(x), y(y), previousY(y) {}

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
    // Neither update() nor landOn() writes previousY: the caller must store y there before each
    // tick.
    glTranslatef(x, previousY + (y - previousY) * between, 0);
    Texture& picture = pictureOf(kind);
    picture.begin();
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS, picture.coordUnits());
    batch.texCoord(0, 0);
    batch.vertex(-halfSize, -halfSize);
    batch.texCoord(1, 0);
    batch.vertex(halfSize, -halfSize);
    batch.texCoord(1, 1);
    batch.vertex(halfSize, halfSize);
    batch.texCoord(0, 1);
    batch.vertex(-halfSize, halfSize);
    batch.end();
    picture.end();
    glPopMatrix();
}
