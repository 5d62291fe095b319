#include "game/world/Bonus.h"

#include "engine/resources/Texture.h"

#include <GL/gl.h>

namespace {

// The pictures of the two kinds (Health, Ammo): loaded by the first bonus, kept for the run.
Texture* pictures[2] = {};

} // namespace

Bonus::Bonus(int kind, float x, float y) : kind(kind), x(x), y(y) {
    if (pictures[Health]) return;
    pictures[Health] = new Texture("data/health_bonus.png");
    pictures[Ammo] = new Texture("data/ammo_bonus.png");
    pictures[Health]->upload();
    pictures[Ammo]->upload();
}

void Bonus::update(float dt) {
    if (falling) {
        y += dt * vy;
        vy -= dt * gravity;
    }
    age += dt;
    if (age > hopSeconds) {
        age = 0;
        falling = true;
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
        vy = 0;
    }
}

void Bonus::draw() const {
    glColor3f(1, 1, 1);
    glDisable(GL_BLEND);
    glPushMatrix();
    glTranslatef(x, y, 0);
    Texture& picture = *pictures[kind == Ammo ? Ammo : Health];
    picture.begin();
    glBegin(GL_QUADS);
    picture.texCoord(0, 0);
    glVertex2f(-halfSize, -halfSize);
    picture.texCoord(1, 0);
    glVertex2f(halfSize, -halfSize);
    picture.texCoord(1, 1);
    glVertex2f(halfSize, halfSize);
    picture.texCoord(0, 1);
    glVertex2f(-halfSize, halfSize);
    glEnd();
    picture.end();
    glPopMatrix();
}
