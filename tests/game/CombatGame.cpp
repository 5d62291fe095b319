#include "CombatGame.h"

#include "game/world/Terrain.h"
#include "support/GlWindow.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL_mixer.h>
#include <cstdlib>

void CombatGame::holdAndRelease(SDLKey sym, int frameCount) {
    press(sym);
    frames(frameCount);
    release(sym);
}

CombatGame* CombatTest::game = nullptr;
int CombatTest::startsBeforeSilence = 0;

void CombatTest::SetUp() {
    if (!game) startGame();
    if (HasFatalFailure() || IsSkipped()) return;
    GlWindow::useWorldProjection();
    game->flattenGround(groundHeight);
    for (int i = 0; i < 2; ++i)
        game->moveLeft[i] = game->moveRight[i] = game->aimUp[i] = game->aimDown[i] = game->fireHeld[i] =
            false;
    game->projectiles.clear();
    letEarlierEffectsDieOut();
    game->choose(CombatGame::Rockets);
    game->frames(30);
    ASSERT_FALSE(blue().inAir) << "blue has landed after hopping in";
    ASSERT_FALSE(red().inAir) << "red has landed after hopping in";
    game->projectiles.clear();
    game->bonuses.clear();
    silence();
}

bool CombatTest::playersSlot(int slot) {
    for (int player = 0; player < 2; ++player)
        if (slot == effects().playerSmokeSlot(player) || slot == effects().playerBurstSlot(player))
            return true;
    return false;
}

// The tests of one program share its game: the smoke, marks and fireballs an earlier test left,
// and the trails of shots it took off the field by hand (which burn on until ended), are aged out
// of sight, so that each test's pictures show its own alone. A game fresh from start-up shows none.
void CombatTest::letEarlierEffectsDieOut() {
    if (effects().showsNothing()) return;
    effects().reset(); // the players' smoke off, as at a round start
    for (int slot = 0; slot < EffectsManager::slotCount; ++slot)
        if (!playersSlot(slot)) effects().endTrail(slot);
    for (int second = 0; second < longestEffectSeconds && !effects().showsNothing(); ++second)
        effects().update(1);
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
