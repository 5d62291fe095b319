#pragma once
// The drawn frame: the terrain's picture (with the corner panels cached in it while nothing plays),
// the players, ground marks and effects, shots, bonuses, the HUD and the GUI's layer, each layer
// drawn only while its bit is set (the benchmark leaves some out to find what each costs). It
// reads the world and changes nothing of play: only the players' animations shown and the effects
// (which follow the players and the shots) move on with the time drawn.
#include "game/scene/Hud.h"
#include "game/world/World.h"

class Announcer;
class EffectsManager;
class Gui;
class Terrain;

class SceneDrawer {
public:
    enum DrawLayer : unsigned {
        BackgroundLayer = 1, // sky, ground and decorations
        PlayersLayer = 2,
        EffectsLayer = 4,
        ShotsLayer = 8,
        BonusesLayer = 16,
        HudLayer = 32,
        GuiLayer = 64,
    };

    SceneDrawer(World& world, Terrain& terrain, EffectsManager& effects, Gui& gui,
                const Announcer& announcer);

    void loadImages(); // the HUD's (GL context current)

    // One drawing, `between` (0..1) of the way from the last tick to the next; the effects and
    // the players' animations move on by `playedSeconds` of play, the GUI and the logo by the
    // frame's `frameSeconds`.
    void draw(float between, float playedSeconds, float frameSeconds);

    // The blue model's next animation, back to the first after the last (a debugging key).
    void stepDebugAnimation();
    int debugAnimation() const { return nextAnimation; }
    void setDebugAnimation(int animation) { nextAnimation = animation; }

    void leaveOut(unsigned layers) { drawnLayers &= ~layers; } // DrawLayer bits
    Hud& hud() { return heads; }

private:
    void drawBackground();
    void drawField();
    bool fieldIsEmpty() const;
    void drawPlayers(float between, float playedSeconds);
    void moveEffects(float playedSeconds);
    void drawEffects();
    void drawShots(float between);
    void drawBonuses(float between);
    void drawOverlay(float frameSeconds);
    bool drawn(DrawLayer layer) const { return (drawnLayers & layer) != 0; }

    World& world;
    Terrain& terrain;
    EffectsManager& effects;
    Gui& gui;
    const Announcer& announcer;
    Hud heads;
    unsigned drawnLayers = ~0u;
    bool panelsWithField = false; // this frame's corner panels were drawn with the terrain
    int nextAnimation = 0;        // the next animation the debugging key gives the blue model
};
