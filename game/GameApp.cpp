#include "game/GameApp.h"

#include "game/KeyBindings.h"
#include "game/Settings.h"
#include "game/gui/Gui.h"
#include "game/world/EffectsManager.h"
#include "game/world/Terrain.h"

#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"

#include <GL/gl.h>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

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

    std::srand(unsigned(std::time(nullptr))); // quotes and blood marks; play has the world's own
    language = Settings::instance().language;
    terrain = &Terrain::instance();
    terrain->scanMaps();
    effects = &EffectsManager::instance();
    effects->load();
    for (Player& p : world.players)
        p.loadAssets();
    loadHudTextures();
    readKeyBindings();
    buildGui();
    say(0, "");
    say(1, "");
    loadQuotes();
    sound.init();
    const Settings& settings = Settings::instance();
    sound.setVolumes(settings.sound_volume, settings.music_volume);
    sound.startMusic(settings.music);
    if (replay)
        startWatching();
    else
        startSession();
    frameClock.start();
    seatComputers(Settings::instance().cpu_players, Settings::instance().cpu_skill);
    if (!replay) openDuel();
    openPads();
}

// A new world for the session: seeded from the clock, with config.ini's rules and the terrain's map.
void GameApp::startSession() {
    const Settings& settings = Settings::instance();
    const uint64_t seed =
        uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ uint64_t(std::time(nullptr));
    beginSession(seed, {settings.start_health, settings.max_health});
    feedTerrainMap();
}

void GameApp::beginSession(uint64_t seed, const WorldRules& rules) {
    world.reset(seed, rules);
    gui->setAmmo(world.players[0].ammo, world.players[1].ammo); // not the last duel's until a round
    recorder.start(Replay::thisGameVersion, seed, world.rules());
    score = MatchScore(Settings::instance().rounds_to_win);
    showScore();
}

void GameApp::loadHudTextures() {
    for (int slot : hudLoadOrder) {
        hudTextures[slot] = std::make_unique<Texture>(hudTexturePaths[slot]);
        hudTextures[slot]->upload();
    }
}

void GameApp::buildGui() {
    gui = &Gui::instance();
    gui->build(this, language);
    // The panel names a player's own keys; today's keep its own words.
    const KeyBindings& keys = KeyBindings::instance();
    for (int p = 0; p < 2; ++p)
        if (!keys.areTodays(p)) gui->setHowToKeys(p, keys.describe(p, text(TextId::ArrowKeys)).c_str());
    gui->setAmmo(world.players[0].ammo, world.players[1].ammo);
    gui->getMapLabel()->setText(terrain->currentMapPath());
    announce("%s", text(TextId::Title));
}

void GameApp::onShutdown() {
    sound.close();
    pads.close();
    if (duel) duel->close();
}

void GameApp::onFrame() {
    runFrame(frameClock.lap());
    screenshot.saveIfRequested(pictureArea());
}

void GameApp::runFrame(double seconds) {
    if (padsDue) lookForPads();
    frameTime = seconds;
    const int ticks = pacer.ticksFor(seconds);
    if (duel)
        duel->frame(networkClock(), ticks, *this); // runs the ticks whose inputs both sides sent
    else
        for (int k = 0; k < ticks; ++k)
            runTick();
    drawScene(pacer.between(), float(ticks * World::tickSeconds));
}

void GameApp::runTick() {
    if (replay)
        feedReplayEntries();
    else
        letComputersPlay();
    world.tick();
    showEvents();
}

void GameApp::feed(const WorldInput& input) {
    if (duel)
        duel->submit(input);
    else
        applyInput(input);
}

void GameApp::feedMap(const std::string& mapText) {
    if (duel)
        duel->submitMap(mapText);
    else
        applyMap(mapText);
}

void GameApp::applyInput(const WorldInput& input) {
    recorder.recordInput(world.ticks(), input);
    world.apply(input);
    showEvents();
}

void GameApp::applyMap(const std::string& mapText) {
    recorder.recordMap(world.ticks(), mapText);
    world.loadMap(mapText);
    showEvents();
}

// The scene once per frame, `between` (0..1) of the way from the last tick to the next; the
// effects and the GUI move on by the play time the frame ran.
void GameApp::drawScene(float between, float playedSeconds) {
    drawBackground();
    for (Player& p : world.players)
        p.animate(playedSeconds);
    glDisable(GL_TEXTURE_2D);
    // Before the first round both players wait off the field, where nothing of them shows.
    if (world.state != Idle && (drawnLayers & PlayersLayer)) {
        world.players[0].draw(0, 0, 1, between);
        world.players[1].draw(1, 0, 0, between);
    }

    // Ground marks are drawn only where the terrain left its stencil mark.
    glStencilFunc(GL_EQUAL, 1, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_STENCIL_TEST);
    glColor3f(1, 1, 1);
    trackPlayers();
    effects->update(playedSeconds);
    if (drawnLayers & EffectsLayer) effects->draw();
    glDisable(GL_STENCIL_TEST);

    drawShots(between);
    drawBonuses(between);
    drawOverlay();
}

void GameApp::drawShots(float between) {
    for (Projectile& shot : world.projectiles) {
        if (drawnLayers & ShotsLayer) shot.draw(between);
        if (shot.trailId != -1) effects->moveTrail(shot.trailId, shot.x, shot.y);
    }
}

void GameApp::drawBonuses(float between) {
    if (!(drawnLayers & BonusesLayer)) return;
    for (const Bonus& bonus : world.bonuses)
        bonus.draw(between);
}

// The sky covers every pixel, so the colour buffer needs no clear; only ground marks read the
// stencil, so the ground is marked only while there are some.
void GameApp::drawBackground() {
    glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    terrain->setGround(world.ground); // the ground drawn is the ground played on
    panelsWithField = false;
    if (drawnLayers & BackgroundLayer) drawField();
    if (!effects->scorchMarks().empty() || !effects->bloodMarks().empty()) terrain->markGround();
}

// While nothing plays on the field (the menu before the first round) nothing comes between the
// terrain and the corner panels, which then look the same from frame to frame: they are drawn
// and kept with the terrain's picture, for as long as both healths stay, and drawHud leaves
// them out.
void GameApp::drawField() {
    if (!(drawnLayers & HudLayer) || !fieldIsEmpty()) {
        terrain->drawPicture();
        return;
    }
    const uint64_t healths =
        uint64_t(uint32_t(world.players[0].health)) << 32 | uint32_t(world.players[1].health);
    terrain->drawPicture([this] { drawCornerPanels(); }, healths);
    panelsWithField = true;
}

// Players are not drawn before the first round.
bool GameApp::fieldIsEmpty() const {
    return world.state == Idle && world.projectiles.empty() && world.bonuses.empty() &&
           effects->showsNothing();
}

void GameApp::drawOverlay() {
    if (drawnLayers & HudLayer) drawHud();
    const Player &blue = world.players[0], &red = world.players[1];
    gui->setSpeech(blue.x, blue.y, speech[0], red.x, red.y - 0.5f, speech[1]);
    gui->update(float(frameTime));
    if (drawnLayers & GuiLayer) gui->draw();
}

// The terrain's current map, read again as text for the world (a missing file leaves its ground).
void GameApp::feedTerrainMap() {
    std::string mapText;
    const std::string path = FileLookup::pathToOpen(terrain->currentMapPath());
    if (DataFile::read(path.c_str(), DataFile::textLimit, mapText)) feedMap(mapText);
}

// The next map of the terrain's list, for the terrain (its look) and the world (its ground).
void GameApp::changeMap() {
    terrain->nextMap();
    gui->getMapLabel()->setText(terrain->currentMapPath());
    feedTerrainMap();
}
