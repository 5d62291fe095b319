#include "game/world/Projectile.h"

#include "engine/render/VertexBatch.h"
#include "engine/resources/Texture.h"
#include "game/world/ShotSprites.h"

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
    if (ShotSprites::has(kind)) {
        const bool rocket = kind == BouncingRocket;
        ShotSprites::draw(kind, rocket ? 0.4f : 0.25f, rocket ? 0.2f : 0.25f);
    } else if (kind == Bomblet) {
        drawCircle(0.12f, 1, 0.55f, 0.1f);
    } else {
        drawCircle(0.2f, 1, 0, 0);
    }
    glPopMatrix();
}

// The shared circle sprite, adding light of colour (r, g, b), `half` units either way.
void Projectile::drawCircle(float half, float r, float g, float b) const {
    glColor3f(r, g, b);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE); // the sprite adds light
    Texture& circle = circleTexture();
    circle.begin();
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS, circle.coordUnits());
    batch.texCoord(1, 1);
    batch.vertex(half, half);
    batch.texCoord(0, 1);
    batch.vertex(-half, half);
    batch.texCoord(0, 0);
    batch.vertex(-half, -half);
    batch.texCoord(1, 0);
    batch.vertex(half, -half);
    batch.end();
    circle.end();
}
