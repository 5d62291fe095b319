#include "game/world/Projectile.h"

#include "engine/render/VertexBatch.h"
#include "engine/resources/Texture.h"

#include <GL/gl.h>
#include <cmath>

namespace {

const float radiansToDegrees = float(180.0 / 3.14159265358979323846);

// The circle sprite every projectile draws: loaded by the first projectile, kept for the run.
Texture* circle = nullptr;

// Loaded on first use, so that shots flown without a window (the computer's trials) need none.
Texture& circleTexture() {
    if (!circle) {
        circle = new Texture("data/circle.tga");
        circle->upload();
    }
    return *circle;
}

} // namespace

void Projectile::update(float dt) {
    vx += dt * acceleration.x;
    vy += dt * acceleration.y;
    x += dt * vx * horizontalScale;
    y += dt * vy * verticalScale;
}

void Projectile::draw(float between) {
    glPushMatrix();
    glTranslatef(previousX + (x - previousX) * between, previousY + (y - previousY) * between, 0);
    glRotatef(std::atan2(vy, vx) * radiansToDegrees, 0, 0, 1); // at rest: 0
    glColor3f(1, 0, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE); // the sprite adds light
    Texture& circle = circleTexture();
    circle.begin();
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS, circle.coordUnits());
    batch.texCoord(1, 1);
    batch.vertex(0.2f, 0.2f);
    batch.texCoord(0, 1);
    batch.vertex(-0.2f, 0.2f);
    batch.texCoord(0, 0);
    batch.vertex(-0.2f, -0.2f);
    batch.texCoord(1, 0);
    batch.vertex(0.2f, -0.2f);
    batch.end();
    circle.end();
    glPopMatrix();
}
