#include "game/GameApp.h"

#include "game/Settings.h"
#include "game/gui/Gui.h"
#include "game/world/EffectsManager.h"
#include "game/world/Terrain.h"

#include <GL/gl.h>
#include <cstdlib>
#include <ctime>

namespace {

const char* const title = "Zapra 0.2  -  emberfall'06";

const char* const hudTexturePaths[GameApp::hudTextureCount] = {
    "data/blue_lifebar.png", "data/red_lifebar.png", "data/empty_lifebar.png", "data/blue_panel.png",
    "data/red_panel.png",    "data/circle.tga",      "data/logo.png",
};
// The order in which they are loaded (the cache prints its lines in this order).
const int hudLoadOrder[GameApp::hudTextureCount] = {0, 1, 3, 4, 5, 6, 2};

} // namespace

// SDL 1.2 crashes on GL attributes when its video failed to start; the window then fails anyway.
void GameApp::onPreVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
}

void GameApp::onInit() {
    // A flat 2D game: no lighting or depth; the stencil confines ground marks to the ground.
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_NORMALIZE);
    glFrontFace(GL_CCW);
    glClearColor(0.2f, 0.4f, 0.6f, 0.0f);
    glClearStencil(0);
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);

    std::srand(unsigned(std::time(nullptr)));
    terrain = &Terrain::instance();
    terrain->scanMaps();
    effects = &EffectsManager::instance();
    effects->load();
    for (int i = 0; i < 2; ++i) {
        players[i].loadAssets();
        players[i].index = i;
        players[i].setPosition(-1, -1); // off the field until the first round
    }
    winner = nullptr;
    for (int i = 0; i < 2; ++i) {
        moveLeft[i] = moveRight[i] = aimUp[i] = aimDown[i] = fireHeld[i] = false;
        lastAimUpPress[i] = 0;
    }
    loadHudTextures();
    buildGui();
    say(0, "");
    say(1, "");
    state = Idle;
    loadQuotes();
    sound.init();
    const Settings& settings = Settings::instance();
    sound.setVolumes(settings.sound_volume, settings.music_volume);
    sound.startMusic(settings.music);
    playTime = 0;
    frameClock.start();
    seatComputers(Settings::instance().cpu_players, Settings::instance().cpu_skill);
    paused = true; // behind the main menu, which is open at start
}

void GameApp::loadHudTextures() {
    for (int slot : hudLoadOrder) {
        hudTextures[slot] = std::make_unique<Texture>(hudTexturePaths[slot]);
        hudTextures[slot]->upload();
    }
}

void GameApp::buildGui() {
    gui = &Gui::instance();
    gui->build(this);
    gui->setAmmo(players[0].ammo, players[1].ammo);
    gui->getMapLabel()->setText(terrain->currentMapPath());
    announce(title);
}

void GameApp::onShutdown() {
    sound.close();
}

void GameApp::onFrame() {
    runFrame(frameClock.lap());
    screenshot.saveIfRequested(getWidth(), getHeight());
}

void GameApp::runFrame(double seconds) {
    frameTime = seconds;
    if (!paused) playTime += frameTime;
    letComputersPlay();
    const float dt = float(frameTime);

    drawBackground();
    if (!paused) {
        players[0].update(dt);
        players[1].update(dt);
    }
    glDisable(GL_TEXTURE_2D);
    // Before the first round both players wait off the field, where nothing of them shows.
    if (state != Idle && (drawnLayers & PlayersLayer)) {
        players[0].draw(0, 0, 1);
        players[1].draw(1, 0, 0);
    }

    // Ground marks are drawn only where the terrain left its stencil mark.
    glStencilFunc(GL_EQUAL, 1, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_STENCIL_TEST);
    glColor3f(1, 1, 1);
    effects->trackPlayers(players[0].x, players[0].y, players[1].x, players[1].y);
    effects->update(dt);
    if (drawnLayers & EffectsLayer) effects->draw();
    glDisable(GL_STENCIL_TEST);

    // Shots and bonuses move on in every state, also while paused.
    flyProjectiles(dt);
    moveBonuses(dt);

    if (state == Playing && !paused)
        playRound();
    else if (state == RoundOver)
        hopWinner();

    drawOverlay();
}

// The sky covers every pixel, so the colour buffer needs no clear; only ground marks read the
// stencil, so the ground is marked only while there are some.
void GameApp::drawBackground() {
    glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    if (drawnLayers & BackgroundLayer) terrain->drawPicture();
    if (!effects->scorchMarks().empty() || !effects->bloodMarks().empty()) terrain->markGround();
}

void GameApp::drawOverlay() {
    if (drawnLayers & HudLayer) drawHud();
    const Player &blue = players[0], &red = players[1];
    gui->setSpeech(blue.x, blue.y, speech[0], red.x, red.y - 0.5f, speech[1]);
    gui->update(float(frameTime));
    if (drawnLayers & GuiLayer) gui->draw();
}

void GameApp::playRound() {
    trySpawnBonus();
    for (int i = 0; i < 2; ++i)
        walk(i);
    for (int i = 0; i < 2; ++i)
        aim(i);
    for (int i = 0; i < 2; ++i)
        charge(i);
    testProjectiles();
    endRoundIfDecided();
    pickUpBonuses();
}

void GameApp::walk(int i) {
    Player& p = players[i];
    if (moveLeft[i] || moveRight[i]) {
        const float direction = moveLeft[i] ? -1.0f : 1.0f; // left wins when both are held
        movePlayer(p, p.speed * Player::walkFactor * direction * float(frameTime));
        p.setAnimation(Player::walkAnimation);
    } else {
        if (!p.inAir) p.setAnimation(Player::standAnimation);
        movePlayer(p, 0); // lands a falling player, keeps a standing one on the ground
    }
}

void GameApp::aim(int i) {
    if (aimUp[i])
        aimPlayer(players[i], +1);
    else if (aimDown[i])
        aimPlayer(players[i], -1);
}

// Power rises by one unit per second of holding and falls as fast otherwise; setPower refuses
// the step that would leave 0.1..1.
void GameApp::charge(int i) {
    Player& p = players[i];
    if (!fireHeld[i])
        p.setPower(p.power - float(frameTime));
    else if (p.ammo > 0 && p.cooldown < 0.0f)
        p.setPower(p.power + float(frameTime));
}

void GameApp::endRoundIfDecided() {
    Player &blue = players[0], &red = players[1];
    if (state != Playing || (blue.health >= 0 && red.health >= 0)) return;
    winner = blue.health < 0 ? &red : &blue; // red wins when both fall in the same frame
    blue.setAnimation(Player::deathAnimation);
    red.setAnimation(Player::deathAnimation);
    state = RoundOver;
    sound.playCheer();
    announce("BRAVO!! super zapradun!!!");
    say(winner->index, "eyooooo!!! zapradum!");
    say(1 - winner->index, "aarrrgggghh!");
}

void GameApp::hopWinner() {
    if (!winner) return;
    const float direction = std::rand() % 2 ? -1.0f : 1.0f;
    if (!winner->inAir) {
        winner->jump(direction * 0.3f, 4.0f);
        sound.playJump();
    }
    movePlayer(*winner, 0);
    // The loser lands like any knocked-back player, its last words readable above it.
    movePlayer(players[1 - winner->index], 0);
}

void GameApp::movePlayer(Player& p, float dx) {
    float nx = p.x + Player::moveScale * dx;
    if (nx > 20) nx = 20 - 0.01f;
    if (nx < 0.05f) nx = 0.05f;
    const float ground = terrain->heightAt(nx);
    float ny = p.y;
    if (!p.inAir) {
        ny = ground;
    } else if (p.y < ground) {
        p.inAir = false;
        p.jumpCount = 0;
        effects->setPlayerSmoke(p.index, 0);
        ny = ground;
    }
    p.setPosition(nx, ny);

    const Player& other = players[&p == &players[0] ? 1 : 0];
    const bool faceRight = other.x >= p.x;
    if (faceRight != p.facingRight) {
        p.aimAngle = 180 - p.aimAngle; // the barrel is mirrored with the body
        p.facingRight = faceRight;
    }
}

void GameApp::aimPlayer(Player& p, int direction) {
    const float step = float(direction) * float(frameTime) * Player::aimRate;
    if (p.facingRight) {
        p.rotateAim(step);
        if (p.aimAngle > 90) p.aimAngle = 90;
        if (p.aimAngle < -90) p.aimAngle = -90;
    } else {
        p.rotateAim(-step);
        if (p.aimAngle > 270) p.aimAngle = 270;
        if (p.aimAngle < 90) p.aimAngle = 90;
    }
}

void GameApp::startRound() {
    Player &blue = players[0], &red = players[1];
    blue.reset();
    blue.setPosition(1.0f, terrain->heightAt(1.0f));
    blue.facingRight = true;
    blue.setAnimation(Player::walkAnimation);

    red.reset();
    red.setPosition(20 - 1.0f, terrain->heightAt(20 - 1.0f));
    red.setAnimation(Player::walkAnimation);
    red.facingRight = false;
    red.rotateAim(180.0f);

    // Both hop in towards the middle.
    blue.jump(1.0f, 4.0f);
    red.jump(-1.0f, 4.0f);
    gui->setAmmo(blue.ammo, red.ammo);
    effects->reset();
    bonuses.clear(); // shots in flight stay in flight
    paused = false;
}

void GameApp::startRoundFromMenu(float gravity) {
    projectileGravity = gravity;
    state = Playing;
    gui->showMainMenu(false);
    startRound();
    sound.playBuzzer();
    announce("oyun basladi! buyrun zapraun...");
    pickQuotes();
}

void GameApp::changeMap() {
    terrain->nextMap();
    gui->getMapLabel()->setText(terrain->currentMapPath());
    for (Player& p : players)
        p.y = terrain->heightAt(p.x);
}
