// Alt+Enter switches the real window between a window and full screen in the middle of play:
// the world neither ticks nor changes for it, and no Return reaches the menu or the players.
#include "CombatGame.h"

#include "support/GlWindow.h"

namespace {

class ScreenKeyTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        game->setSize(GlWindow::width, GlWindow::height); // the window comes back at the test window's size
    }
    void altEnter(SDLMod alt) {
        game->press(SDLK_RETURN, alt);
        game->release(SDLK_RETURN); // Alt may be let go first
    }
};

TEST_F(ScreenKeyTest, AShotInFlightFliesOnAfterTheSwitchToFullScreenAndBack) {
    game->holdAndRelease(SDLK_SPACE, 3);
    game->frames(2);
    ASSERT_EQ(game->projectiles.size(), 1u) << "blue's shot is in the air";
    const uint64_t ticks = game->world.ticks(), state = game->world.stateHash();

    altEnter(KMOD_LALT);
    EXPECT_TRUE(game->isFullscreen()) << "the game went full screen";
    EXPECT_TRUE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) << "and so did SDL's window";
    altEnter(KMOD_RALT);
    EXPECT_FALSE(game->isFullscreen()) << "the second Alt+Enter comes back to the window";
    EXPECT_FALSE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
    EXPECT_EQ(SDL_GetVideoSurface()->w, int(GlWindow::width));

    EXPECT_EQ(game->world.ticks(), ticks) << "the switches played no tick";
    EXPECT_EQ(game->world.stateHash(), state) << "and changed nothing in the world";
    EXPECT_FALSE(game->menuShown()) << "no Return reached the menu";
    game->frames(1);
    EXPECT_EQ(game->projectiles.size(), 1u) << "the shot flies on";
}

TEST_F(ScreenKeyTest, AltEnterInTheMenuChoosesNothingWhilePlainReturnStillDoes) {
    game->tap(SDLK_ESCAPE);
    ASSERT_TRUE(game->menuShown());
    const uint64_t state = game->world.stateHash();
    altEnter(KMOD_LALT);
    altEnter(KMOD_LALT);
    EXPECT_TRUE(game->menuShown()) << "the menu stays open";
    EXPECT_EQ(game->world.stateHash(), state) << "its first item (a new bomb round) was not chosen";

    game->tap(SDLK_RETURN);
    EXPECT_NE(game->world.stateHash(), state) << "while Return alone chooses it";
}

} // namespace
