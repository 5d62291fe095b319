#include "game/world/EffectsManager.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const char* const explosionShaderPath = "data/explosion.shader";
const float burstSeconds = 0.5f;
const float trailDyingSeconds = 3.0f;
const int smokeParticles = 100;
const float scorchQuadScale = 5;
const float puffSeconds = 1.0f;
const size_t reservedEffects = 64;

// Alpha change per second of the smoke at each level is L x 0.1 - 1.
const float smokeLevelL[EffectsManager::smokeLevelCount] = {-20, -20, -15, -12, -10, -5, 0, 5, 7, 10};

bool isPlayer(int player) {
    return player == 0 || player == 1;
}

// Texels of `texture` per window pixel, at most, on a square `side` across centred on (x, y).
float texelsPerPixel(const Texture& texture, float x, float y, float side, const WindowMapping& window) {
    return window.texelsPerPixel(x - side / 2, y - side / 2, x + side / 2, y + side / 2,
                                 float(texture.width()), float(texture.height()));
}

template <class Mark, class Gone> void dropMarks(std::vector<Mark>& marks, Gone gone) {
    marks.erase(std::remove_if(marks.begin(), marks.end(), gone), marks.end());
}

// A mark loses 0.3 x size of life per second and is gone once life is below 0.
template <class Mark> void fadeMarks(std::vector<Mark>& marks, float dt) {
    for (Mark& mark : marks)
        mark.life -= dt * mark.size * 0.3f;
    dropMarks(marks, [](const Mark& mark) { return mark.life < 0; });
}

// Ground that rose over a mark: compared with the ground before too, because a shot's mark may
// lie a step of its flight under a surface that has not moved.
template <class Mark> void dropCovered(std::vector<Mark>& marks, const Ground& before, const Ground& after) {
    dropMarks(marks, [&](const Mark& mark) {
        return after.heightAt(mark.x) >
               std::max(before.heightAt(mark.x), mark.y) + EffectsManager::coveredDepth;
    });
}

} // namespace

EffectsManager& EffectsManager::instance() {
    static EffectsManager manager;
    return manager;
}

EffectsManager::EffectsManager()
    : spareShader(std::make_unique<Texture>(explosionShaderPath)),
      trailTemplate(std::make_unique<ParticleSystem>(0)) {
    pool.reserve(pooledShaderCount + 1); // every material at once, so returning one never allocates
    // Room for a busy duel's marks and explosions, so that starting one does not allocate.
    scorchList.reserve(reservedEffects);
    bloodList.reserve(reservedEffects);
    explosionList.reserve(reservedEffects);
    markBoxes.reserve(2 * reservedEffects);
    for (auto& shader : pooledShaders) {
        shader = std::make_unique<Texture>(explosionShaderPath);
        pool.push_back(shader.get());
    }
}

void EffectsManager::load() {
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    scorchScissored = alphaBits == 0;
    scorchTexture.upload();
    bloodTexture.upload();
    smokeTexture.upload();
    spareShader->upload();
    for (auto& shader : pooledShaders)
        shader->upload();
    createPlayerSmoke();
    createPlayerBursts();
    trailTemplate = std::make_unique<ParticleSystem>("data/msltrail.part");
}

void EffectsManager::reset() {
    freeSlot(smokeSlots[0]);
    freeSlot(smokeSlots[1]);
    createPlayerSmoke();
}

int EffectsManager::allocSlot() {
    for (int i = 0; i < slotCount; ++i) {
        if (slots[i].used) continue;
        slots[i].used = true;
        slots[i].active = false;
        slots[i].dying = false;
        slots[i].timer = 0;
        return i;
    }
    return -1;
}

void EffectsManager::freeSlot(int slot) {
    if (slot < 0 || slot >= slotCount) return;
    slots[slot].system.reset();
    slots[slot].used = false;
    slots[slot].active = false;
    slots[slot].dying = false;
}

EmitterSlot* EffectsManager::usedSlot(int slot) {
    if (slot < 0 || slot >= slotCount || !slots[slot].used) return nullptr;
    return &slots[slot];
}

void EffectsManager::createPlayerSmoke() {
    for (int& smokeSlot : smokeSlots) {
        smokeSlot = allocSlot();
        if (EmitterSlot* slot = usedSlot(smokeSlot)) slot->system = makeSmokeSystem();
    }
}

// Red puffs rising slowly from a 0.2 box at the player's feet, growing and darkening.
std::unique_ptr<ParticleSystem> EffectsManager::makeSmokeSystem() {
    auto smoke = std::make_unique<ParticleSystem>(smokeParticles);
    smoke->setTexture(&smokeTexture);
    smoke->setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SpawnRange range;
    range.maxVel = {0.0006f, 0.03f, 0};
    range.minVel = {-0.0006f, 0, 0};
    range.maxRadius = 0.2f;
    smoke->setParameters(range, 0.01f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f, -1.0f);
    smoke->emit(smokeParticles, range);
    for (int i = 0; i < smokeParticles; ++i)
        smoke->setParticleColour(i, 1, 0, 0, 1);
    smoke->setGravity(0, 0, 0);
    smoke->setFountain(true);
    return smoke;
}

void EffectsManager::createPlayerBursts() {
    for (int& burstSlot : burstSlots) {
        burstSlot = allocSlot();
        if (EmitterSlot* slot = usedSlot(burstSlot))
            slot->system = std::make_unique<ParticleSystem>("data/pexp.part");
    }
}

void EffectsManager::trackPlayers(float blueX, float blueY, float redX, float redY) {
    playerX[0] = blueX, playerY[0] = blueY;
    playerX[1] = redX, playerY[1] = redY;
    for (int player = 0; player < 2; ++player)
        if (EmitterSlot* smoke = usedSlot(smokeSlots[player]))
            smoke->system->setCenter(playerX[player], playerY[player], 0);
}

void EffectsManager::setPlayerSmoke(int player, int level) {
    if (!isPlayer(player) || level < 0 || level >= smokeLevelCount) return;
    EmitterSlot* smoke = usedSlot(smokeSlots[player]);
    if (!smoke) return;
    smoke->active = level != 0;
    smoke->system->alphaScale = smokeLevelL[level] * 0.1f - 1;
}

void EffectsManager::playerBurst(int player) {
    if (!isPlayer(player)) return;
    EmitterSlot* burst = usedSlot(burstSlots[player]);
    if (!burst) return;
    burst->active = true;
    burst->dying = true;
    burst->timer = burstSeconds;
    burst->system->setCenter(playerX[player], playerY[player], 0);
    burst->system->respawnAll();
}

int EffectsManager::newTrail(float x, float y) {
    const int slot = allocSlot();
    if (slot == -1) return -1;
    EmitterSlot& trail = slots[slot];
    trail.active = true;
    trail.system = std::make_unique<ParticleSystem>(0);
    trail.system->copyFrom(*trailTemplate);
    trail.system->setCenter(x, y, 0);
    trail.system->respawnAll();
    return slot;
}

void EffectsManager::moveTrail(int slot, float x, float y) {
    if (EmitterSlot* trail = usedSlot(slot)) trail->system->setCenter(x, y, 0);
}

void EffectsManager::endTrail(int slot) {
    EmitterSlot* trail = usedSlot(slot);
    if (!trail) return;
    trail->dying = true;
    trail->timer = trailDyingSeconds;
}

void EffectsManager::addScorch(float x, float y, float size) {
    ScorchMark mark;
    mark.x = x, mark.y = y, mark.size = size;
    scorchList.push_back(mark);
    markBoxesFound = false;
}

void EffectsManager::addBlood(float x, float y, float size) {
    BloodMark mark;
    mark.x = x, mark.y = y, mark.size = size;
    mark.angle = float(std::rand());
    bloodList.push_back(mark);
    markBoxesFound = false;
}

void EffectsManager::followGround(const Ground& ground) {
    if (groundFollowed && ground == followedGround) return;
    if (groundFollowed) {
        dropCovered(scorchList, followedGround, ground);
        dropCovered(bloodList, followedGround, ground);
        markBoxesFound = false;
    }
    followedGround = ground;
    groundFollowed = true;
}

// The next pooled material, or the spare (shared by every extra explosion) when none is left.
void EffectsManager::addExplosion(float x, float y, float size) {
    Explosion explosion;
    explosion.x = x, explosion.y = y;
    explosion.size = size;
    if (pool.empty()) {
        explosion.shader = spareShader.get();
    } else {
        explosion.shader = pool.front();
        pool.erase(pool.begin());
    }
    explosion.shader->resetAnimation();
    explosionList.push_back(explosion);
}

// A template per file, found by its path (the game asks for a few fixed ones).
void EffectsManager::addPuff(const char* partPath, float x, float y) {
    int kind = 0;
    while (kind < puffKinds && puffPaths[kind] && std::strcmp(puffPaths[kind], partPath) != 0)
        ++kind;
    if (kind == puffKinds) return;
    if (!puffPaths[kind]) {
        puffPaths[kind] = partPath;
        puffTemplates[kind] = std::make_unique<ParticleSystem>(partPath);
    }
    const int slot = allocSlot();
    if (slot == -1) return;
    EmitterSlot& puff = slots[slot];
    puff.active = true;
    puff.dying = true;
    puff.timer = puffSeconds;
    puff.system = std::make_unique<ParticleSystem>(0);
    puff.system->copyFrom(*puffTemplates[kind]);
    puff.system->setCenter(x, y, 0);
    puff.system->respawnAll();
}

void EffectsManager::update(float dt) {
    updateSlots(dt);
    fadeMarks(scorchList, dt);
    fadeMarks(bloodList, dt);
    markBoxesFound = false;
    updateExplosions(dt);
}

void EffectsManager::setWind(float wind) {
    const float smokeShare = 0.5f, perHundredthSquared = 1e-4f;
    windPush = wind * smokeShare * perHundredthSquared;
}

void EffectsManager::updateSlots(float dt) {
    for (int i = 0; i < slotCount; ++i) {
        EmitterSlot& slot = slots[i];
        if (!slot.used) continue;
        slot.system->gravity.x = windPush; // every system the game makes has none of its own
        slot.system->update(dt);
        if (!slot.dying) continue;
        slot.timer -= dt;
        if (slot.timer < 0) endDyingSlot(i);
    }
}

// A burst keeps its system for the player's next hit; anything else is freed.
void EffectsManager::endDyingSlot(int slot) {
    if (slot == burstSlots[0] || slot == burstSlots[1]) {
        slots[slot].active = false;
        slots[slot].dying = false;
    } else {
        freeSlot(slot);
    }
}

// A material goes back to the end of the pool once, even when several extra explosions
// shared the spare, so that the pool never holds one material twice.
void EffectsManager::updateExplosions(float dt) {
    size_t kept = 0;
    for (Explosion& explosion : explosionList) {
        explosion.life -= dt;
        if (explosion.life >= 0)
            explosionList[kept++] = explosion;
        else if (std::find(pool.begin(), pool.end(), explosion.shader) == pool.end())
            pool.push_back(explosion.shader);
    }
    explosionList.resize(kept);
}

bool EffectsManager::showsNothing() const {
    for (const EmitterSlot& slot : slots)
        if (slot.used && slot.active) return false;
    return scorchList.empty() && bloodList.empty() && explosionList.empty();
}

void EffectsManager::drawOffScreen() {
    const GLboolean stencilled = glIsEnabled(GL_STENCIL_TEST);
    glDisable(GL_STENCIL_TEST);
    drawnOffScreen = drawsSlotsAtHalf() && layer.begin();
    if (drawnOffScreen) {
        drawSlots(&layer);
        layer.end();
    }
    if (stencilled) glEnable(GL_STENCIL_TEST);
}

void EffectsManager::draw() {
    glDisable(GL_STENCIL_TEST);
    if (!drawnOffScreen) drawOffScreen();
    if (drawnOffScreen)
        layer.composite();
    else
        drawSlots(nullptr);
    drawnOffScreen = false;
    if (!markBoxesFound) findMarkBoxes();
    glEnable(GL_BLEND);
    glEnable(GL_STENCIL_TEST);
    glPushAttrib(GL_SCISSOR_BIT); // a letterboxed window keeps its own box
    glEnable(GL_SCISSOR_TEST);
    drawScorchMarks();
    drawBloodMarks();
    glPopAttrib();
    markBoxesFound = false;
    glDisable(GL_STENCIL_TEST);
    drawExplosions();
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
}

// Whether this frame's particles go through the layer: every shown system's blend one the layer
// carries, and enough of them to pay for the layer's own rasterising pass, which software GL
// makes whatever it holds. The measured break-even lay between one trail in flight (a tenth of
// the picture's pixels: cheaper at full) and ten (the whole picture over: a third cheaper at
// half); half is taken from a quarter of the picture's pixels up.
bool EffectsManager::drawsSlotsAtHalf() const {
    const float leastCover = 0.25f; // of the viewport's pixels, overlaps counted each time
    if (!halfResolution) return false;
    float area = 0;
    for (const EmitterSlot& slot : slots) {
        if (!slot.used || !slot.active) continue;
        if (!HalfResolutionLayer::carries(slot.system->srcBlend, slot.system->dstBlend)) return false;
        area += slot.system->shownArea();
    }
    float unitWidth = 0, unitHeight = 0;
    WindowMapping::current().size(0, 0, 1, 1, unitWidth, unitHeight);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    return area * unitWidth * unitHeight >= leastCover * float(viewport[2]) * float(viewport[3]);
}

void EffectsManager::drawSlots(HalfResolutionLayer* into) {
    for (EmitterSlot& slot : slots) {
        if (!slot.used || !slot.active) continue;
        if (into)
            slot.system->drawInto(*into);
        else
            slot.system->draw();
    }
}

PixelBox EffectsManager::findMarkBoxes() {
    const WindowMapping window = WindowMapping::current();
    markBoxes.clear();
    for (const ScorchMark& mark : scorchList)
        markBoxes.push_back(scorchBox(mark, window));
    for (const BloodMark& mark : bloodList)
        markBoxes.push_back(bloodBox(mark, window));
    markBoxesFound = true;
    PixelBox all;
    for (const PixelBox& box : markBoxes)
        all = all.joinedWith(box);
    return all;
}

// Where the scorch texture is black the pixel stays as it was (in a window without alpha, which
// the scorch blend would flip), so the box holds only what its bright part can reach: most of
// its square is black. The quad is mirrored left to right: texture s runs from 1 at its left
// edge to 0. The box may pass the letterbox's: the quad's fragments never leave the viewport
// inside it.
PixelBox EffectsManager::scorchBox(const ScorchMark& mark, const WindowMapping& window) const {
    const Texture::Area reach = scorchScissored ? scorchTexture.reachOfNonZero(texelsPerPixel(
                                                      scorchTexture, mark.x, mark.y, scorchQuadScale, window))
                                                : Texture::Area();
    const float left = mark.x - scorchQuadScale / 2, bottom = mark.y - scorchQuadScale / 2;
    return window.boxOrViewport(left + (1 - reach.s1) * scorchQuadScale, bottom + reach.t0 * scorchQuadScale,
                                left + (1 - reach.s0) * scorchQuadScale, bottom + reach.t1 * scorchQuadScale);
}

// Black blood texels add nothing. The mark may be turned any way, so the box holds the circle
// its reach turns in.
PixelBox EffectsManager::bloodBox(const BloodMark& mark, const WindowMapping& window) const {
    const Texture::Area reach =
        bloodTexture.reachOfNonZero(texelsPerPixel(bloodTexture, mark.x, mark.y, 1, window));
    const float across = std::max(std::abs(reach.s0 - 0.5f), std::abs(reach.s1 - 0.5f));
    const float up = std::max(std::abs(reach.t0 - 0.5f), std::abs(reach.t1 - 0.5f));
    const float radius = std::hypot(across, up);
    return window.boxOrViewport(mark.x - radius, mark.y - radius, mark.x + radius, mark.y + radius);
}

// Darkens the picture where the texture is bright, less as life falls.
void EffectsManager::drawScorchMarks() {
    glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    for (size_t i = 0; i < scorchList.size(); ++i) {
        const ScorchMark& mark = scorchList[i];
        markBoxes[i].scissor();
        glPushMatrix();
        glTranslatef(mark.x, mark.y, 0);
        glColor3f(mark.life, mark.life, mark.life);
        glScalef(scorchQuadScale, scorchQuadScale, scorchQuadScale);
        scorchTexture.drawQuad();
        glPopMatrix();
    }
}

// Adds red light that fades with life.
void EffectsManager::drawBloodMarks() {
    glBlendFunc(GL_ONE, GL_ONE);
    for (size_t i = 0; i < bloodList.size(); ++i) {
        const BloodMark& mark = bloodList[i];
        markBoxes[scorchList.size() + i].scissor();
        glPushMatrix();
        glTranslatef(mark.x, mark.y, 0);
        glRotatef(mark.angle, 0, 0, 1);
        glColor3f(mark.life, 0, 0);
        bloodTexture.drawQuad();
        glPopMatrix();
    }
}

void EffectsManager::drawExplosions() {
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1, 1, 1);
    for (const Explosion& explosion : explosionList) {
        glPushMatrix();
        glTranslatef(explosion.x, explosion.y, 0);
        glScalef(explosion.size, explosion.size, 1);
        explosion.shader->drawQuad();
        glPopMatrix();
    }
}
