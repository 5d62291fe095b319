#pragma once
// Every visual effect of the duel that is not a player, a projectile or a bonus: missile trails,
// the players' smoke and hit bursts (particle systems in 500 emitter slots), scorch and blood
// marks confined to the ground by the stencil mark, and animated explosions drawn with a pool of
// pre-loaded explosion materials. Positions are in the world frame (0..20 on both axes).
// update() holds the rules and makes no GL call; draw() draws.
#include "engine/render/HalfResolutionLayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PixelBox.h"
#include "engine/render/WindowMapping.h"
#include "engine/resources/Texture.h"
#include "game/world/BloodMark.h"
#include "game/world/EmitterSlot.h"
#include "game/world/Explosion.h"
#include "game/world/Ground.h"
#include "game/world/ScorchMark.h"

#include <memory>
#include <vector>

class EffectsManager {
public:
    static constexpr int slotCount = 500;
    static constexpr int pooledShaderCount = 5; // explosion materials besides the spare
    static constexpr int smokeLevelCount = 10;  // levels 0..9
    // Ground risen less than this over a ground mark leaves it (world units, 3 pixels at 800 x
    // 600): the mark still shows at the surface.
    static constexpr float coveredDepth = 0.1f;

    static EffectsManager& instance(); // the game's one manager, created on first use

    // Every texture and material created but not uploaded; all slots free. The game uses
    // instance(); a separate object serves where a fresh manager is needed.
    EffectsManager();
    EffectsManager(const EffectsManager&) = delete;
    EffectsManager& operator=(const EffectsManager&) = delete;

    // Once, with the GL context current: uploads the textures and explosion materials, builds
    // both players' smoke (slots 0 and 1 in a fresh manager) and bursts (slots 2 and 3), and
    // reads the trail template. Missing data files give empty systems and untextured drawing.
    void load();
    // At round start: both players' smoke built anew, switched off. Everything else stays.
    void reset();

    // Every frame before update: the players' positions (blue, then red); smoke follows them.
    void trackPlayers(float blueX, float blueY, float redX, float redY);
    // The world's wind (world units per second squared, + to the right): smoke, trails and bursts
    // drift with half of it from the next update on. 0 leaves every system as its file made it.
    void setWind(float wind);
    // Advances every used slot, ends dying ones whose time is up, fades marks and explosions.
    void update(float dt);
    // Before the frame's first drawing, after update, under the matrices draw() will have: the
    // particles that go at half resolution drawn off-screen. Software GL rasterises what it has
    // gathered each time the target changes, so the off-screen drawing costs one such pass
    // fewer when nothing of the frame has been drawn yet. Optional: without it draw() draws them.
    void drawOffScreen();
    // After update, under the matrices draw() will have: finds the window pixels each ground mark
    // can change, to which draw() scissors it, and returns the smallest box holding them all,
    // outside which the stencil is never read. Found again after a mark is added or the marks
    // are updated. Optional: without it draw() finds them.
    PixelBox findMarkBoxes();
    // Particles and explosions everywhere, scorch and blood only where the stencil test passes
    // (the game sets it to pass on the ground). Leaves the stencil test on, blending off and the
    // scissor as it was.
    void draw();
    // Particles (smoke, trails, bursts) drawn at half the window's resolution and laid over the
    // frame (on by default), or straight into it at full. Half falls back to full for a frame
    // when the GL cannot draw off-screen, a shown system blends in a way the layer cannot
    // carry, or the particles cover too little of the picture for the layer to pay. Explosions
    // stay at full: they are drawn over the ground marks and the players, and the layer's
    // composite comes before the marks and is hidden by the players.
    void setHalfResolution(bool on) { halfResolution = on; }

    // A missile trail at (x, y): its slot number, or -1 when every slot is used.
    int newTrail(float x, float y);
    // Moves a trail's emitter; a slot number out of range or not in use is ignored.
    void moveTrail(int slot, float x, float y);
    // The trail emits on where it is for 3 more seconds, then its slot is freed. A slot number
    // out of range or not in use is ignored.
    void endTrail(int slot);

    // Player 0 (blue) or 1 (red); level 0 switches the smoke off, 1..9 show it, fading slower as
    // the level rises. Other players or levels change nothing.
    void setPlayerSmoke(int player, int level);
    // The player's burst, at its last tracked position, shown for 0.5 seconds.
    void playerBurst(int player);

    void addScorch(float x, float y, float size);        // a 5 x 5 mark lasting 1 / (0.3 size) seconds
    void addBlood(float x, float y, float size);         // a 1 x 1 mark lasting 1 / (0.3 size) seconds
    void addExplosion(float x, float y, float size = 2); // a size x size fireball lasting 1 second
    // A puff of the particle file `partPath` (read the first time it is asked for, kept for the
    // run) at (x, y), shown for a second: data/dust.part, data/burstsmoke.part. Nothing when
    // every slot is used.
    void addPuff(const char* partPath, float x, float y);
    // Every frame, the ground played on. The scorch and blood marks it now covers where it rose
    // since the last call (a round starting on the map's ground again over the last one's craters,
    // a heap, another map) are dropped, so that no mark of ground that is gone shows inside the
    // ground. A mark is covered when the ground at its x stands more than coveredDepth above both
    // the mark and the ground of the last call; marks elsewhere, and all of them where the ground
    // only went down, stay. The first call only takes the ground.
    void followGround(const Ground& ground);

    // True when draw() would draw nothing: no shown particle system, mark or explosion.
    bool showsNothing() const;
    const EmitterSlot& slot(int index) const { return slots[index]; }    // 0 <= index < slotCount
    int playerSmokeSlot(int player) const { return smokeSlots[player]; } // player 0 or 1; -1: none
    int playerBurstSlot(int player) const { return burstSlots[player]; } // player 0 or 1; -1: none
    const std::vector<ScorchMark>& scorchMarks() const { return scorchList; }
    const std::vector<BloodMark>& bloodMarks() const { return bloodList; }
    const std::vector<Explosion>& explosions() const { return explosionList; }
    // Materials waiting for an explosion, the next one first.
    const std::vector<Texture*>& explosionPool() const { return pool; }
    const Texture& spareExplosionShader() const { return *spareShader; }

private:
    int allocSlot();                 // the lowest free slot, now used; -1 when all are used
    void freeSlot(int slot);         // destroys its system; a slot out of range is ignored
    EmitterSlot* usedSlot(int slot); // null when out of range or free
    void createPlayerSmoke();
    void createPlayerBursts();
    std::unique_ptr<ParticleSystem> makeSmokeSystem();
    void endDyingSlot(int slot);
    void updateSlots(float dt);
    void updateExplosions(float dt);
    bool drawsSlotsAtHalf() const;
    void drawSlots(HalfResolutionLayer* into);
    PixelBox scorchBox(const ScorchMark& mark, const WindowMapping& window) const;
    PixelBox bloodBox(const BloodMark& mark, const WindowMapping& window) const;
    void drawScorchMarks();
    void drawBloodMarks();
    void drawExplosions();

    EmitterSlot slots[slotCount];
    int smokeSlots[2] = {-1, -1};
    int burstSlots[2] = {-1, -1};
    float playerX[2] = {}, playerY[2] = {};
    float windPush = 0; // particle gravity across, world units per (1/100 s)^2

    Texture scorchTexture{"data/brightdot2.bmp"};
    bool scorchScissored = false; // black scorch texels change nothing: the window keeps no alpha
    Texture bloodTexture{"data/blood.bmp"};
    Texture smokeTexture{"data/smoke2.tga"};
    std::unique_ptr<Texture> spareShader;
    std::unique_ptr<Texture> pooledShaders[pooledShaderCount]; // owned here; lent through pool
    std::vector<Texture*> pool;
    std::unique_ptr<ParticleSystem> trailTemplate;
    static const int puffKinds = 2;
    const char* puffPaths[puffKinds] = {};
    std::unique_ptr<ParticleSystem> puffTemplates[puffKinds];

    std::vector<ScorchMark> scorchList;
    std::vector<BloodMark> bloodList;
    std::vector<Explosion> explosionList;
    std::vector<PixelBox> markBoxes; // scorch marks', then blood marks'
    bool markBoxesFound = false;     // markBoxes belong to the marks as they are
    Ground followedGround;           // as the last followGround call gave it
    bool groundFollowed = false;     // followGround has been called

    bool halfResolution = true;
    bool drawnOffScreen = false; // drawOffScreen() drew this frame's particles into the layer
    HalfResolutionLayer layer;
};
