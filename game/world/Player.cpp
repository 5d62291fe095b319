/*
 * Holds a duellist's state, moves it through the air and draws it. update() advances the cooldown
 * and the flight, animate() hands a newly chosen animation to the model, and draw() blends the
 * last two positions. Nothing here detects a landing or writes previousX and previousY, so the
 * caller must end the flight and store the old position before each tick.
 */
#include "game/world/Player.h"

#include "engine/models/Md2Loader.h"
#include "engine/models/ObjLoader.h"
#include "engine/render/VertexBatch.h"
#include "game/Settings.h"

#include <GL/gl.h>

namespace {

const char* const modelPath = "data/tris.md2";
const char* const skinPath = "data/blue.bmp"; // both players; the tint comes from drawing
const char* const vehiclePath = "data/vehicle.obj";
const char* const wheelPath = "data/wheel.obj";

const float modelScale = 0.01f; // model units to world units

} // namespace

Player::Player()
    : startHealth(Settings::instance().start_health), maxHealth(Settings::instance().max_health) {
    reset();
}

// Defined here, where the model types are complete, because unique_ptr needs that to delete them.
Player::~Player() = default;

void Player::loadAssets() {
    vehicle = ObjLoader::instance().load(vehiclePath);
    if (vehicle) vehicle->loadTextures();
    wheel = ObjLoader::instance().load(wheelPath);
    if (wheel) wheel->loadTextures();
    model = Md2Loader::instance().load(modelPath, skinPath);
    if (model) model->loadTextures();
    showAnimation(walkAnimation);
    animationShown = animation;
}

void Player::reset() {
    // The constructor gets here with index -1, which gives red; a player given index 0 turns blue
    // only at its next reset().
    const bool blue = index == 0;
    colour[0] = blue ? 0.0f : 1.0f;
    colour[1] = 0.0f;
    colour[2] = blue ? 1.0f : 0.0f;
    health = startHealth;
    ammo = maxAmmo;
    setPower(minPower);
    aimAngle = 0;
    jumpCount = 0;
    speed = 2.0f;
    cooldown = -1.0f;
    special = 0;
}

void Player::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
}

void Player::rotateAim(float degrees) {
    aimAngle += degrees;
}

void Player::setPower(float p) {
    // A value out of range is dropped, not clamped: asking for 1.05 at power 0.95 leaves 0.95.
    if (p >= minPower && p <= maxPower) power = p;
}

void Player::setHealth(int value) {
    // Only the top is limited, so health can reach zero or less.
    if (value <= maxHealth) health = value;
}

void Player::setAmmo(int value) {
    if (value <= maxAmmo) ammo = value;
}

void Player::jump(float vx, float vy) {
    if (jumpCount >= maxJumps) return;
    jumpVelocity = {vx, vy};
    inAir = true;
    ++jumpCount;
}

void Player::startCooldown() {
    cooldown = cooldownTime;
}

void Player::update(float dt) {
    // Runs on below zero, which means ready: with dt = 0.2, 0.5 becomes 0.3, 0.1, then -0.1 on the
    // third tick.
    cooldown -= dt;
    if (inAir) {
        // Position first, with the velocity of the frame's start.
        setPosition(x + dt * jumpVelocity.x, y + dt * jumpVelocity.y);
        // This tick's gravity shows in the next tick's move: with a vertical speed of 4 and dt =
        // 0.1, y rises 0.4, then the speed drops to 3.
        jumpVelocity.y -= gravity * dt;
    }
}

void Player::animate(float dt) {
    // The model is told only when the rules' choice changes, so an animation set directly through
    // showAnimation() stays until then.
    if (animation != animationShown) {
        showAnimation(animation);
        animationShown = animation;
    }
    if (model) model->update(dt);
}

bool Player::isTouching(float px, float py, float r) const {
    return touches(x, y, px, py, r);
}

bool Player::touches(float feetX, float feetY, float px, float py, float r) {
    const float dx = feetX - px, dy = feetY - py, reach = r + touchMargin;
    return dx * dx + dy * dy < reach * reach;
}

void Player::draw(float r, float g, float b, float between) {
    const float atX = previousX + (x - previousX) * between, atY = previousY + (y - previousY) * between;
    glPushMatrix();
    glLineWidth(2);
    glPushMatrix();
    glTranslatef(atX, atY + 0.1f, 0);
    const float mirror = facingRight ? 1.0f : -1.0f;
    glScalef(mirror * modelScale, modelScale, modelScale);
    glColor3f(r, g, b);
    if (model) model->draw();
    glPopMatrix();
    glPopMatrix();
    glLineWidth(1);
    drawBarrel(atX, atY);
}

// The barrel in barrel units (0.05 x 0.05 world units), drawn back by the power being charged:
// a quad shaded from the colour on top to half of it below, with a red tip. Every corner
// names its colour (the browser's GL wants the same attributes on every vertex).
void Player::drawBarrel(float atX, float atY) const {
    const float top[3] = {colour[0], colour[1], colour[2]};
    const float below[3] = {colour[0] * 0.5f, colour[1] * 0.5f, colour[2] * 0.5f};
    const float tip[3] = {1, 0, 0};
    struct Corner {
        float x, y;
        const float* rgb;
    };
    const Corner corners[] = {{6, 1, top},  {0, 1, top},  {0, -1, below}, {6, -1, below},
                              {6, -1, tip}, {7, -1, tip}, {7, 1, tip},    {6, 1, tip}};
    // GL applies these to a corner in reverse order: slide back, scale, turn, move to the muzzle
    // height. The slide therefore runs along the barrel whatever the aim. At power 1 it is 3
    // barrel units, or 0.15 world units, so the tip's end moves from 0.35 to 0.2 from the pivot.
    glPushMatrix();
    glTranslatef(atX, atY + muzzleHeight, 0);
    glRotatef(aimAngle, 0, 0, 1);
    glScalef(0.05f, 0.05f, 0.1f);
    glTranslatef(-3 * power, 0, 0);
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS, 0);
    for (const Corner& corner : corners) {
        batch.colour3v(corner.rgb);
        batch.vertex(corner.x, corner.y);
    }
    batch.end();
    glPopMatrix();
}

void Player::setAnimation(int chosen) {
    animation = chosen;
}

void Player::showAnimation(int shown) {
    if (model) model->setAnimation(shown, false);
}

int Player::animationCount() const {
    return model ? model->animationCount() : 0;
}
