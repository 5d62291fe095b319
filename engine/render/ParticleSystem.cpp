#include "engine/render/ParticleSystem.h"

#include "engine/render/HalfResolutionLayer.h"
#include "engine/render/VertexBatch.h"

#include "engine/resources/FileLookup.h"
#include "engine/resources/PropertyFile.h"
#include "engine/resources/Texture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A fraction from 0 to 0.9999 in steps of 0.0001.
float randomFraction() {
    return float(std::rand() % 10000) * 0.0001f;
}

float between(float low, float high, float u) {
    return low + u * (high - low);
}

// The keys name.x, name.y and name.z.
Float3 readFloat3(const PropertyFile& file, const char* name) {
    float xyz[3];
    for (int axis = 0; axis < 3; ++axis) {
        char key[64];
        std::snprintf(key, sizeof key, "%s.%c", name, "xyz"[axis]);
        xyz[axis] = float(file.getFloat(key));
    }
    return {xyz[0], xyz[1], xyz[2]};
}

// Names are compared exactly; anything else is GL_ONE.
GLenum blendNamed(const char* name, const char* const* accepted, const GLenum* values, int count) {
    for (int i = 0; i < count; ++i)
        if (std::strcmp(name, accepted[i]) == 0) return values[i];
    return GL_ONE;
}

GLenum sourceBlendNamed(const char* name) {
    static const char* const names[] = {"GL_SRC_ALPHA", "GL_ONE_MINUS_SRC_ALPHA",
                                        "GL_DST_ALPHA", "GL_ONE_MINUS_DST_ALPHA",
                                        "GL_DST_COLOR", "GL_ONE_MINUS_DST_COLOR"};
    static const GLenum values[] = {GL_SRC_ALPHA,           GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR,           GL_ONE_MINUS_DST_COLOR};
    return blendNamed(name, names, values, 6);
}

GLenum destinationBlendNamed(const char* name) {
    static const char* const names[] = {"GL_SRC_COLOR", "GL_ONE_MINUS_SRC_COLOR",
                                        "GL_SRC_ALPHA", "GL_ONE_MINUS_SRC_ALPHA",
                                        "GL_DST_ALPHA", "GL_ONE_MINUS_DST_ALPHA"};
    static const GLenum values[] = {GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,           GL_ONE_MINUS_DST_ALPHA};
    return blendNamed(name, names, values, 6);
}

// The file's count is a float truncated toward zero, kept within 0..maxParticles.
int particleCountFrom(double value) {
    if (!(value > 0)) return 0;
    return value >= ParticleSystem::maxParticles ? ParticleSystem::maxParticles : int(value);
}

Float3 normalised(float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    return {x / length, y / length, z / length};
}

// The strip's corners 0 1 2 3 lie at a * right + b * up from the centre, (a, b) = (1, 1), (-1, 1),
// (1, -1), (-1, -1), before scaling by the size. Computed once a draw; a and b are +-1, so each
// sum is exactly the a * right + b * up worked out per vertex.
void stepsToCorners(const Float3& right, const Float3& up, Float3 (&steps)[4]) {
    const Float3 plus = {right.x + up.x, right.y + up.y, right.z + up.z};
    const Float3 minus = {right.x - up.x, right.y - up.y, right.z - up.z};
    steps[0] = plus;
    steps[1] = {-minus.x, -minus.y, -minus.z};
    steps[2] = minus;
    steps[3] = {-plus.x, -plus.y, -plus.z};
}

} // namespace

ParticleSystem::ParticleSystem(int particleCount) : particles(size_t(particleCount > 0 ? particleCount : 0)) {
    gravity = {0, -0.001f, 0};
}

ParticleSystem::ParticleSystem(const char* partPath) {
    char texturePath[PropertyFile::valueSize];
    if (!readPartFile(partPath, texturePath)) return;
    loadedTexture = std::make_shared<Texture>(texturePath);
    loadedTexture->upload();
    texture = loadedTexture.get();
}

ParticleSystem::~ParticleSystem() = default;

// Fills every parameter and the dead particles from the file; false when it cannot be read.
bool ParticleSystem::readPartFile(const char* path, char* texturePath) {
    PropertyFile file(FileLookup::pathToOpen(path).c_str());
    if (file.takeStatus() != PropertyOk) return false;
    range.center = readFloat3(file, "center");
    range.maxAcc = readFloat3(file, "maxAcc");
    range.minAcc = readFloat3(file, "minAcc");
    range.maxVel = readFloat3(file, "maxVel");
    range.minVel = readFloat3(file, "minVel");
    range.maxRadius = float(file.getFloat("maxRadius"));
    size = float(file.getFloat("size"));
    scalePower = float(file.getFloat("scale_power"));
    lifeScale = float(file.getFloat("life_scale"));
    colorScaleR = float(file.getFloat("color_scale_r"));
    colorScaleG = float(file.getFloat("color_scale_g"));
    colorScaleB = float(file.getFloat("color_scale_b"));
    alphaScale = float(file.getFloat("alpha_scale"));
    gravity = readFloat3(file, "gravity");
    isFountain = file.getInt("isFountain") == 1;
    char name[PropertyFile::valueSize];
    file.getString("src_blend_mode", name);
    srcBlend = sourceBlendNamed(name);
    file.getString("dst_blend_mode", name);
    dstBlend = destinationBlendNamed(name);
    file.getString("texture", texturePath);
    Particle born;
    const char* colourKeys[4] = {"color_r", "color_g", "color_b", "color_a"};
    for (int c = 0; c < 4; ++c)
        born.startColour[c] = born.colour[c] = float(file.getFloat(colourKeys[c]));
    const double asked = file.getFloat("maxPartCount");
    if (asked >= maxParticles + 1)
        std::fprintf(stderr, "%s asks for %g particles; it gets %d\n", path, asked, maxParticles);
    particles.assign(size_t(particleCountFrom(asked)), born);
    return true;
}

void ParticleSystem::copyFrom(const ParticleSystem& source) {
    range = source.range;
    gravity = source.gravity;
    isFountain = source.isFountain;
    srcBlend = source.srcBlend;
    dstBlend = source.dstBlend;
    size = source.size;
    scalePower = source.scalePower;
    lifeScale = source.lifeScale;
    colorScaleR = source.colorScaleR;
    colorScaleG = source.colorScaleG;
    colorScaleB = source.colorScaleB;
    alphaScale = source.alphaScale;
    texture = source.texture;
    loadedTexture = source.loadedTexture;
    particles = source.particles;
}

void ParticleSystem::setTexture(Texture* drawnWith) {
    texture = drawnWith;
}
void ParticleSystem::setFountain(bool on) {
    isFountain = on;
}

void ParticleSystem::setBlend(GLenum source, GLenum destination) {
    srcBlend = source;
    dstBlend = destination;
}

void ParticleSystem::setGravity(float x, float y, float z) {
    gravity = {x, y, z};
}
void ParticleSystem::setCenter(float x, float y, float z) {
    range.center = {x, y, z};
}

void ParticleSystem::setParticleColour(int index, float r, float g, float b, float a) {
    if (index < 0 || index >= particleCount()) return;
    Particle& p = particles[size_t(index)];
    const float colour[4] = {r, g, b, a};
    for (int c = 0; c < 4; ++c)
        p.startColour[c] = p.colour[c] = colour[c];
}

void ParticleSystem::setParameters(const SpawnRange& spawnRange, float newSize, float sizeChange,
                                   float lifeLoss, float colourChangeR, float colourChangeG,
                                   float colourChangeB, float alphaChange) {
    range = spawnRange;
    size = newSize;
    scalePower = sizeChange;
    lifeScale = lifeLoss;
    colorScaleR = colourChangeR;
    colorScaleG = colourChangeG;
    colorScaleB = colourChangeB;
    alphaScale = alphaChange;
}

// The fractions are drawn in a fixed order (position z, y, x; velocity z, y, x; acceleration
// z, y, x) so that a seeded generator gives the same particles on every run.
void ParticleSystem::spawn(const SpawnRange& from, int index) {
    float u[9];
    for (float& fraction : u)
        fraction = randomFraction();
    Particle* p = spawnTarget(index);
    if (!p) return;
    const float r = from.maxRadius;
    p->acceleration = {between(from.minAcc.x, from.maxAcc.x, u[8]),
                       between(from.minAcc.y, from.maxAcc.y, u[7]),
                       between(from.minAcc.z, from.maxAcc.z, u[6])};
    p->velocity = {between(from.minVel.x, from.maxVel.x, u[5]), between(from.minVel.y, from.maxVel.y, u[4]),
                   between(from.minVel.z, from.maxVel.z, u[3])};
    p->position = {from.center.x + r * u[2], from.center.y + r * u[1], from.center.z + r * u[0]};
    p->size = size;
    std::memcpy(p->colour, p->startColour, sizeof p->colour);
    p->life = isFountain ? randomFraction() : 1;
}

void ParticleSystem::emit(int count, const SpawnRange& from) {
    for (int i = 0; i < count; ++i)
        spawn(from, -1);
}

void ParticleSystem::respawnAll() {
    for (int i = 0; i < particleCount(); ++i)
        spawn(range, i);
}

// -1 names the first dead particle; an index outside the system names none.
Particle* ParticleSystem::spawnTarget(int index) {
    if (index == -1) {
        for (Particle& p : particles)
            if (!(p.life > 0)) return &p;
        return nullptr;
    }
    return index >= 0 && index < particleCount() ? &particles[size_t(index)] : nullptr;
}

void ParticleSystem::update(float dt) {
    const Step step = stepOf(dt);
    const int count = particleCount();
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[size_t(i)];
        if (p.life > 0)
            advance(p, step);
        else
            spawn(range, i);
    }
}

// Velocities are per hundredth of a second.
ParticleSystem::Step ParticleSystem::stepOf(float dt) const {
    Step step;
    step.hundredths = 100 * dt;
    step.gravityGain = {step.hundredths * gravity.x, step.hundredths * gravity.y,
                        step.hundredths * gravity.z};
    step.lifeLoss = dt * lifeScale;
    step.sizeGain = dt * scalePower;
    const float colourScales[4] = {colorScaleR, colorScaleG, colorScaleB, alphaScale};
    for (int c = 0; c < 4; ++c)
        step.colourGain[c] = dt * colourScales[c];
    return step;
}

// The position moves with the velocity from before this step; the acceleration, then gravity,
// add to the velocity.
void ParticleSystem::advance(Particle& p, const Step& step) {
    const float h = step.hundredths;
    p.position = {p.position.x + h * p.velocity.x, p.position.y + h * p.velocity.y,
                  p.position.z + h * p.velocity.z};
    p.velocity = {p.velocity.x + h * p.acceleration.x, p.velocity.y + h * p.acceleration.y,
                  p.velocity.z + h * p.acceleration.z};
    p.velocity = {p.velocity.x + step.gravityGain.x, p.velocity.y + step.gravityGain.y,
                  p.velocity.z + step.gravityGain.z};
    p.life -= step.lifeLoss;
    p.size += step.sizeGain;
    for (int c = 0; c < 4; ++c)
        p.colour[c] += step.colourGain[c];
}

// All particles in one batch of triangles: each billboard is the strip of its four corners sent
// as the two triangles a strip makes, (0, 1, 2) and (2, 1, 3), so the pixels are the strip's.
void ParticleSystem::draw() {
    drawWith(nullptr);
}

void ParticleSystem::drawInto(HalfResolutionLayer& layer) {
    layer.takeMatrices();
    drawWith(&layer);
}

void ParticleSystem::drawWith(HalfResolutionLayer* layer) {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const Float3 right = normalised(m[0], m[4], m[8]);
    const Float3 up = normalised(m[1], m[5], m[9]);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    if (layer)
        layer->blend(srcBlend, dstBlend);
    else
        glBlendFunc(srcBlend, dstBlend);
    if (texture)
        texture->begin();
    else
        glDisable(GL_TEXTURE_2D); // plain colour, whatever texture the frame left bound
    if (layer && texture && !texture->isShader()) sampleForLayer(*layer, right, up);
    const bool clearOnesChangeNothing = addsBySourceAlpha();
    Float3 steps[4];
    stepsToCorners(right, up, steps);
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_TRIANGLES, texture ? texture->coordUnits() : 0);
    for (const Particle& p : particles)
        if (shows(p, clearOnesChangeNothing)) {
            drawParticle(batch, p, steps);
            if (layer) touchTiles(*layer, p, right, up);
        }
    batch.end();
    if (layer) layer->sampleOwnFilters();
    if (texture) texture->end();
    glPopAttrib();
    glDepthMask(GL_TRUE);
}

bool ParticleSystem::shows(const Particle& p, bool clearOnesChangeNothing) const {
    return p.life > 0 && p.life < 1 && !(clearOnesChangeNothing && p.colour[3] <= 0);
}

void ParticleSystem::sumShown(float& squaredSizes, int& count) const {
    const bool clearOnesChangeNothing = addsBySourceAlpha();
    squaredSizes = 0, count = 0;
    for (const Particle& p : particles)
        if (shows(p, clearOnesChangeNothing)) squaredSizes += p.size * p.size, ++count;
}

// Each quad's sides are twice the particle's size (right and up are unit vectors).
float ParticleSystem::shownArea() const {
    float squaredSizes = 0;
    int count = 0;
    sumShown(squaredSizes, count);
    return 4 * squaredSizes;
}

// One level for the whole system, that of a quad of the shown ones' mean area at the emitter.
void ParticleSystem::sampleForLayer(HalfResolutionLayer& layer, const Float3& right, const Float3& up) const {
    float squaredSizes = 0;
    int count = 0;
    sumShown(squaredSizes, count);
    if (count == 0) return;
    const float side = 2 * std::sqrt(squaredSizes / float(count));
    layer.sampleNearest(range.center, {side * right.x, side * right.y, side * right.z},
                        {side * up.x, side * up.y, side * up.z});
}

// The box around the particle's quad, in the plane of its centre.
void ParticleSystem::touchTiles(HalfResolutionLayer& layer, const Particle& p, const Float3& right,
                                const Float3& up) const {
    const float reachX = p.size * (std::fabs(right.x) + std::fabs(up.x));
    const float reachY = p.size * (std::fabs(right.y) + std::fabs(up.y));
    layer.touch(p.position.x - reachX, p.position.y - reachY, p.position.x + reachX, p.position.y + reachY,
                p.position.z);
}

// A particle whose alpha is 0 or below (clamped to 0) then blends to the pixel beneath exactly:
// its colour is weighed by 0 and the pixel's by 1, so it need not be drawn. An image texture
// modulates that alpha (0 stays 0); a material's stages may replace it, so they are drawn.
bool ParticleSystem::addsBySourceAlpha() const {
    return srcBlend == GL_SRC_ALPHA && (dstBlend == GL_ONE || dstBlend == GL_ONE_MINUS_SRC_ALPHA) &&
           !(texture && texture->isShader());
}

// The texture stands upright to the viewer: (1, 1) at the top right corner. Every corner names
// its colour (the browser's GL wants the same attributes on every vertex of a batch); without a
// texture the batch feeds no unit, and the coordinates go nowhere.
void ParticleSystem::drawParticle(VertexBatch& batch, const Particle& p, const Float3 (&steps)[4]) const {
    static const float coords[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    float corners[4][3];
    for (int c = 0; c < 4; ++c) {
        corners[c][0] = p.position.x + p.size * steps[c].x;
        corners[c][1] = p.position.y + p.size * steps[c].y;
        corners[c][2] = p.position.z + p.size * steps[c].z;
    }
    batch.stripQuad(corners, coords, p.colour);
}
