#include "game/scene/SceneDrawer.h"

#include "game/gui/Gui.h"
#include "game/show/Announcer.h"
#include "game/world/EffectsManager.h"
#include "game/world/Terrain.h"

#include <GL/gl.h>

SceneDrawer::SceneDrawer(World& world, Terrain& terrain, EffectsManager& effects, Gui& gui,
                         const Announcer& announcer)
    : world(world), terrain(terrain), effects(effects), gui(gui), announcer(announcer) {}

void SceneDrawer::loadImages() {
    heads.loadImages();
}

void SceneDrawer::draw(float between, float playedSeconds, float frameSeconds) {
    moveEffects(playedSeconds);
    drawBackground();
    drawPlayers(between, playedSeconds);
    drawEffects();
    drawShots(between);
    drawBonuses(between);
    drawOverlay(frameSeconds);
}

// The sky covers every pixel, so the colour buffer needs no clear; only ground marks read the
// stencil, so the ground is marked only while there are some, and only where they can change
// the picture.
void SceneDrawer::drawBackground() {
    glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    terrain.setGround(world.ground); // the ground drawn is the ground played on
    panelsWithField = false;
    if (drawn(BackgroundLayer)) drawField();
    if (!effects.scorchMarks().empty() || !effects.bloodMarks().empty())
        terrain.markGround(effects.findMarkBoxes());
}

// While nothing plays on the field (the menu before the first round) nothing comes between the
// terrain and the corner panels, which then look the same from frame to frame: they are drawn
// and kept with the terrain's picture, for as long as both healths stay, and the HUD layer
// leaves them out.
void SceneDrawer::drawField() {
    if (!drawn(HudLayer) || !fieldIsEmpty()) {
        terrain.drawPicture();
        return;
    }
    const uint64_t healths =
        uint64_t(uint32_t(world.players[0].health)) << 32 | uint32_t(world.players[1].health);
    terrain.drawPicture([this] { heads.drawCornerPanels(world); }, healths);
    panelsWithField = true;
}

// Players are not drawn before the first round.
bool SceneDrawer::fieldIsEmpty() const {
    return world.state == Idle && world.projectiles.empty() && world.bonuses.empty() &&
           effects.showsNothing();
}

void SceneDrawer::drawPlayers(float between, float playedSeconds) {
    for (Player& p : world.players)
        p.animate(playedSeconds);
    glDisable(GL_TEXTURE_2D);
    // Before the first round both players wait off the field, where nothing of them shows.
    if (world.state != Idle && drawn(PlayersLayer)) {
        world.players[0].draw(0, 0, 1, between);
        world.players[1].draw(1, 0, 0, between);
    }
}

// The effects move on, and what of them goes at half resolution is drawn off-screen before
// anything of the frame (see EffectsManager::drawOffScreen), under the frame's matrices.
void SceneDrawer::moveEffects(float playedSeconds) {
    const Player &blue = world.players[0], &red = world.players[1];
    effects.trackPlayers(blue.x, blue.y, red.x, red.y);
    effects.setWind(world.wind);
    effects.followGround(world.ground);
    effects.update(playedSeconds);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    if (drawn(EffectsLayer)) effects.drawOffScreen();
}

// Ground marks are drawn only where the terrain left its stencil mark.
void SceneDrawer::drawEffects() {
    glStencilFunc(GL_EQUAL, 1, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_STENCIL_TEST);
    glColor3f(1, 1, 1);
    if (drawn(EffectsLayer)) effects.draw();
    glDisable(GL_STENCIL_TEST);
}

void SceneDrawer::drawShots(float between) {
    for (Projectile& shot : world.projectiles) {
        if (drawn(ShotsLayer)) shot.draw(between);
        if (shot.trailId != -1) effects.moveTrail(shot.trailId, shot.x, shot.y);
    }
}

void SceneDrawer::drawBonuses(float between) {
    if (!drawn(BonusesLayer)) return;
    for (const Bonus& bonus : world.bonuses)
        bonus.draw(between);
}

void SceneDrawer::drawOverlay(float frameSeconds) {
    if (drawn(HudLayer)) {
        if (!panelsWithField) heads.drawCornerPanels(world);
        heads.drawWindArrow(world);
        heads.drawLogo(world, gui.getMainMenu()->visible, frameSeconds);
    }
    const Player &blue = world.players[0], &red = world.players[1];
    gui.setSpeech(blue.x, blue.y, announcer.speech(0), red.x, red.y - 0.5f, announcer.speech(1));
    gui.update(frameSeconds);
    if (drawn(GuiLayer)) gui.draw();
}

void SceneDrawer::stepDebugAnimation() {
    Player& blue = world.players[0];
    if (nextAnimation >= blue.animationCount()) nextAnimation = 0;
    blue.showAnimation(nextAnimation);
    ++nextAnimation;
}
