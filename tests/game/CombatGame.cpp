#include "CombatGame.h"

#include "game/world/Terrain.h"
#include "support/GlWindow.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL_mixer.h>
#include <cstdlib>

namespace {

SDL_keysym keysym(SDLKey sym) {
    SDL_keysym key{};
    key.sym = sym;
    return key;
}

} // namespace

void CombatGame::press(SDLKey sym) {
    onKeyDown(keysym(sym));
}

void CombatGame::release(SDLKey sym) {
    onKeyUp(keysym(sym));
}

void CombatGame::tap(SDLKey sym) {
    press(sym);
    release(sym);
}

void CombatGame::holdAndRelease(SDLKey sym, int frameCount) {
    press(sym);
    frames(frameCount);
    release(sym);
}

void CombatGame::choose(int item) {
    onGuiEvent({GuiEventCode::ListChoose, gui->getMainMenu(), item});
}

void CombatGame::frames(int count, double seconds) {
    for (int i = 0; i < count; ++i)
        runFrame(seconds);
}

Projectile& CombatGame::addProjectile(int owner, float x, float y, float vx, float vy) {
    projectiles.push_back(std::make_unique<Projectile>());
    Projectile& shot = *projectiles.back();
    shot.owner = owner;
    shot.x = x, shot.y = y, shot.vx = vx, shot.vy = vy;
    return shot;
}

Bonus& CombatGame::addBonus(int kind, float x, float y) {
    bonuses.push_back(std::make_unique<Bonus>(kind, x, y));
    return *bonuses.back();
}

CombatGame* CombatTest::game = nullptr;
int CombatTest::startsBeforeSilence = 0;

void CombatTest::SetUp() {
    if (!game) startGame();
    if (HasFatalFailure() || IsSkipped()) return;
    GlWindow::useWorldProjection();
    for (int i = 0; i < Terrain::sampleCount; ++i)
        game->terrain->setHeight(i, groundHeight);
    for (int i = 0; i < 2; ++i)
        game->moveLeft[i] = game->moveRight[i] = game->aimUp[i] = game->aimDown[i] = game->fireHeld[i] =
            false;
    game->projectiles.clear();
    game->choose(CombatGame::Rockets);
    game->frames(30);
    ASSERT_FALSE(blue().inAir) << "blue has landed after hopping in";
    ASSERT_FALSE(red().inAir) << "red has landed after hopping in";
    game->projectiles.clear();
    game->bonuses.clear();
    silence();
}

// Once per test program, in the first test's set-up so that a window failure fails it. The GUI
// is process-wide and built once, so a second game in the same process cannot be made: each
// test of this program runs in a process of its own under CTest.
void CombatTest::startGame() {
    if (Gui::instance().getMainMenu()) GTEST_SKIP() << "another game already built the GUI in this process";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GlWindow::ensureOpen();
    if (HasFatalFailure()) return;
    game = new CombatGame;
    game->onInit();
}

std::vector<std::string> CombatTest::soundsStarted() {
    std::vector<std::string> names;
    for (int n = startsBeforeSilence; n < game->sound.startCount(); ++n) {
        const int sample = game->sound.startedSample(n);
        names.push_back(sample >= 0 ? SoundSystem::samplePaths[sample] : "forgotten");
    }
    return names;
}

void CombatTest::silence() {
    Mix_HaltChannel(-1);
    startsBeforeSilence = game->sound.startCount();
}

std::vector<unsigned char> CombatTest::readScreen() {
    std::vector<unsigned char> pixels(size_t(GlWindow::width) * GlWindow::height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GlWindow::width, GlWindow::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
