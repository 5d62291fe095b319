#pragma once
// A continuous emitter of a fixed number of textured, camera-facing particles. Each particle
// is born in the spawn box with a random velocity and acceleration, moves under them and the
// gravity, changes size and colour at fixed rates per second and is born again once its life is
// used up. Read from a .part file or set up in code. Nothing is allocated after construction
// (copyFrom excepted, which makes a system anew).
#include "engine/render/Float3.h"
#include "engine/render/Particle.h"
#include "engine/render/SpawnRange.h"

#include <GL/gl.h>
#include <memory>
#include <vector>

class HalfResolutionLayer;
class Texture;
class VertexBatch;

class ParticleSystem {
public:
    // A .part file asking for more gets this many, with a message: every missile trail copies
    // its system, so a huge count would cost an allocation and a long update per shot.
    static constexpr int maxParticles = 10000;

    // All particles dead; gravity (0, -0.001, 0), not a fountain, blend (GL_SRC_ALPHA, GL_ONE),
    // no texture, everything else 0. A negative count is 0.
    explicit ParticleSystem(int particleCount);
    // Reads a .part file and uploads its texture. An unreadable or malformed file gives a system
    // with no particles and no texture, which updates and draws nothing.
    explicit ParticleSystem(const char* partPath);
    virtual ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Takes every parameter of source, shares its texture and copies its particles.
    void copyFrom(const ParticleSystem& source);

    void setTexture(Texture* drawnWith); // not owned; must outlive the system
    void setFountain(bool on);
    void setBlend(GLenum source, GLenum destination);
    void setGravity(float x, float y, float z);
    void setCenter(float x, float y, float z);
    void setParticleColour(int index, float r, float g, float b, float a); // start and current colour
    void setParameters(const SpawnRange& spawnRange, float newSize, float sizeChange, float lifeLoss,
                       float colourChangeR, float colourChangeG, float colourChangeB, float alphaChange);

    // Gives particle `index` a new life in `from` (-1: the first dead one; none dead or an index
    // out of range: nothing). Draws nine random fractions either way, a tenth for a fountain.
    void spawn(const SpawnRange& from, int index);
    void emit(int count, const SpawnRange& from); // spawn(from, -1), count times
    void respawnAll();                            // every particle, in the system's own range

    // Moves the living particles by dt seconds and gives the dead ones a new life.
    virtual void update(float dt);
    // Particles with 0 < life < 1 as quads facing the viewer of the current modelview matrix;
    // under a blend that weighs them by their alpha alone, not those whose alpha is 0 or below.
    virtual void draw();
    // As draw(), into the layer (which must carry the system's blend), touching its tiles; an
    // image texture is read as the layer's sampleNearest() reads it, at the level of the shown
    // particles' mean quad.
    void drawInto(HalfResolutionLayer& layer);
    // The summed area of the quads draw() would draw now, overlaps counted each time, in the
    // square of the positions' units.
    float shownArea() const;

    int particleCount() const { return int(particles.size()); }
    const Particle& particle(int index) const { return particles[size_t(index)]; } // 0 <= index < count

    SpawnRange range;        // the system's own spawn box and ranges
    Float3 gravity;          // world units per (1/100 s)^2
    bool isFountain = false; // particles born at random ages
    GLenum srcBlend = GL_SRC_ALPHA;
    GLenum dstBlend = GL_ONE;
    float size = 0;                                          // of a new particle
    float scalePower = 0;                                    // size change per second
    float lifeScale = 0;                                     // life lost per second
    float colorScaleR = 0, colorScaleG = 0, colorScaleB = 0; // colour change per second
    float alphaScale = 0;                                    // alpha change per second
    // Drawn with; may be null (drawn untextured). One given to setTexture is not owned; the one
    // a .part file names lives as long as the system or any copy of it.
    Texture* texture = nullptr;

private:
    bool readPartFile(const char* path, char* texturePath); // no GL work
    Particle* spawnTarget(int index);
    bool addsBySourceAlpha() const; // blending leaves the pixel as it was under an alpha of 0
    bool shows(const Particle& p, bool clearOnesChangeNothing) const; // draw() draws it
    // What one update adds to every living particle, worked out once for all of them.
    struct Step {
        float hundredths = 0; // dt in hundredths of a second
        Float3 gravityGain;   // velocity gravity adds
        float lifeLoss = 0, sizeGain = 0;
        float colourGain[4] = {};
    };
    Step stepOf(float dt) const;
    static void advance(Particle& p, const Step& step);
    void sumShown(float& squaredSizes, int& count) const; // over what draw() draws
    void drawWith(HalfResolutionLayer* layer);
    void sampleForLayer(HalfResolutionLayer& layer, const Float3& right, const Float3& up) const;
    void touchTiles(HalfResolutionLayer& layer, const Particle& p, const Float3& right,
                    const Float3& up) const;
    // steps: from the centre to the strip's corners 0 1 2 3 for a size of 1.
    void drawParticle(VertexBatch& batch, const Particle& p, const Float3 (&steps)[4]) const;

    std::vector<Particle> particles;
    std::shared_ptr<Texture> loadedTexture; // the texture a .part file named, shared by copies
};
