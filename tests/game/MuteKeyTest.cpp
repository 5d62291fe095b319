// The m key silences the whole game and brings the sound back, saying so in the message bar,
// whether a round is on or the menu is open.
#include "CombatGame.h"

#include <SDL_mixer.h>

namespace {

class MuteKeyTest : public CombatTest {};

TEST_F(MuteKeyTest, MSilencesEverythingAndBringsItBack) {
    const int effects = Mix_Volume(0, -1), music = Mix_VolumeMusic(-1);
    ASSERT_EQ(effects, MIX_MAX_VOLUME) << "the default config.ini leaves the sound as made";
    ASSERT_EQ(music, MIX_MAX_VOLUME);
    for (bool menuOpen : {false, true}) {
        if (menuOpen) game->tap(SDLK_ESCAPE);
        game->tap(SDLK_m);
        EXPECT_STREQ(game->theGui().getDebugLabel()->getText(), "ses kapali (m: ac)") << "the bar says so";
        EXPECT_EQ(Mix_Volume(0, -1), 0) << "the effects fall silent";
        EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "the music falls silent";
        game->holdAndRelease(SDLK_SPACE, 3);
        game->frames(1);
        EXPECT_EQ(Mix_Volume(0, -1), 0) << "a shot while muted stays silent";

        game->tap(SDLK_m);
        EXPECT_STREQ(game->theGui().getDebugLabel()->getText(), "ses acik (m: kapat)");
        EXPECT_EQ(Mix_Volume(0, -1), effects) << "the effects sound again";
        EXPECT_EQ(Mix_VolumeMusic(-1), music) << "the music sounds again";
        EXPECT_EQ(game->theGui().getMainMenu()->visible, menuOpen) << "the menu is left as it was";
        if (menuOpen) game->tap(SDLK_ESCAPE);
    }
}

} // namespace
