#include "bench/SceneGame.h"

#include "engine/resources/Timer.h"
#include "game/Settings.h"
#include "game/gui/Gui.h"
#include "game/world/EffectsManager.h"
#include "game/world/Terrain.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const unsigned sceneSeed = 20061;
const int windowWidth = 800, windowHeight = 600;
const int settleFrames = 40; // long enough for both players to hop in and land
const int menuFrames = 10;   // the logo's pulse half-way up

const char* const sceneNames[SceneGame::sceneCount] = {"menu", "quiet", "busy", "typical"};

// Animated materials read this instead of SDL's ticks, so that their frames follow the script.
uint32_t sceneTicks = 1000;
uint32_t readSceneTicks() {
    return sceneTicks;
}

} // namespace

const char* SceneGame::nameOf(Scene scene) {
    return sceneNames[int(scene)];
}

bool SceneGame::sceneNamed(const char* name, Scene& scene) {
    for (int i = 0; i < sceneCount; ++i) {
        if (std::strcmp(name, sceneNames[i]) != 0) continue;
        scene = Scene(i);
        return true;
    }
    return false;
}

SceneGame::SceneGame(bool fullEffects) : fullEffects(fullEffects) {
    setSize(windowWidth, windowHeight);
    setProjectionMode(Orthographic);
    setOrtho(0, 20, 0, 20);
}

void SceneGame::initialiseInOpenWindow() {
    windowOpen = true;
    applyGlDefaults();
    onInit();
}

void SceneGame::onInit() {
    // The scenes do not follow config.ini: the shipped defaults, nobody played by the computer.
    Settings& settings = Settings::instance();
    settings.start_health = 5;
    settings.max_health = 10;
    settings.cpu_players = 0;
    settings.effects_full = fullEffects;
    GameApp::onInit();
    std::srand(sceneSeed);
    Timer::setTickSource(readSceneTicks);
}

void SceneGame::drawFrame(double seconds) {
    sceneTicks += uint32_t(std::lround(seconds * 1000));
    runFrame(seconds);
}

void SceneGame::frames(int count) {
    for (int i = 0; i < count; ++i)
        drawFrame(frameSeconds);
}

void SceneGame::setUp(Scene scene) {
    if (scene == Scene::Menu) {
        frames(menuFrames);
        return;
    }
    onGuiEvent({GuiEventCode::ListChoose, gui->getMainMenu(), 0}); // "Bombayla Zapra!"
    frames(settleFrames);
    if (scene == Scene::BusyRound) setUpBusyRound();
    if (scene == Scene::TypicalRound) setUpTypicalRound();
}

// Shots land over five frames: six explode on the ground, two hit the players (smoke, bursts,
// blood), two are still in flight; every one of the ten has its trail. Two bonuses lie on the
// field among marks left by earlier shots. The picture is taken while all six explosions and
// both bursts still show.
void SceneGame::setUpBusyRound() {
    placePlayers(3, 16);
    frames(1);
    addOldMarks();
    for (float x : {6.0f, 13.5f}) {
        Bonus& bonus = world.bonuses.emplace_back(x < 10 ? Health : Ammo, x, 0.0f);
        bonus.landOn(world.ground.heightAt(x));
        bonus.previousY = bonus.y;
        bonus.falling = false;
    }
    fireAt(world.players[0], 55, 0.6f);
    fireAt(world.players[1], 130, 0.5f);
    const float groundShots[6] = {5, 7.5f, 9, 10.5f, 12, 14.5f};
    for (int i = 0; i < 6; i += 2) {
        placeShot(0, groundShots[i], world.ground.heightAt(groundShots[i]) - 0.1f);
        placeShot(1, groundShots[i + 1], world.ground.heightAt(groundShots[i + 1]) - 0.1f);
        frames(2);
    }
    placeShot(1, world.players[0].x, world.players[0].y + 0.2f);
    placeShot(0, world.players[1].x, world.players[1].y + 0.2f);
    frames(3);
}

// Blue's shot half-way up its flight, its trail behind it; a health bonus on its way down.
void SceneGame::setUpTypicalRound() {
    placePlayers(6, 15);
    frames(1);
    Bonus& bonus = world.bonuses.emplace_back(Health, 11.0f, 14.0f);
    bonus.previousY = bonus.y;
    fireAt(world.players[0], 60, 0.7f);
    frames(12);
}

void SceneGame::placePlayers(float blueX, float redX) {
    const float xs[2] = {blueX, redX};
    for (int i = 0; i < 2; ++i) {
        Player& p = world.players[i];
        p.setPosition(xs[i], world.ground.heightAt(xs[i]));
        p.previousX = p.x, p.previousY = p.y;
    }
}

void SceneGame::fireAt(Player& p, float angle, float power) {
    p.aimAngle = angle;
    p.power = power;
    p.cooldown = -1;
    const float radians = angle * float(M_PI / 180);
    world.fire(p, std::cos(radians), std::sin(radians));
    stage->showEvents();
}

void SceneGame::placeShot(int owner, float x, float y) {
    Projectile& shot = world.projectiles.emplace_back();
    shot.owner = owner;
    shot.x = shot.previousX = x, shot.y = shot.previousY = y;
    shot.acceleration = {0, world.projectileGravity};
    shot.trailId = effects->newTrail(x, y);
}

void SceneGame::addOldMarks() {
    for (int i = 0; i < 12; ++i) {
        const float x = 1.0f + 1.5f * float(i);
        effects->addScorch(x, world.ground.heightAt(x), 0.2f);
    }
    for (float x : {2.5f, 8.0f, 11.0f, 17.5f})
        effects->addBlood(x, world.ground.heightAt(x), 0.1f);
}
