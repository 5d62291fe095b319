// The game application's screen mode: Alt+Enter switches between the window and full screen.
#include "game/GameApp.h"

#include <cstdio>

// Neither the press nor the release of Alt+Enter is a Return for the menu or the players: the
// release that follows the switch is taken too, whether or not Alt is still held then.
bool GameApp::takeScreenKey(const SDL_keysym& key, bool down) {
    if (key.sym != SDLK_RETURN) return false;
    if (!down) {
        const bool taken = screenKeyHeld;
        screenKeyHeld = false;
        return taken;
    }
    screenKeyHeld = (key.mod & KMOD_ALT) != 0;
    if (screenKeyHeld) switchScreenMode();
    return screenKeyHeld;
}

// A refused mode leaves the game as it was and says so. The time the switch took is not played:
// the world goes on from the tick it had reached.
void GameApp::switchScreenMode() {
    if (!switchFullscreen(!isFullscreen())) {
        std::fprintf(stderr, "The screen mode was not switched: %s\n", videoError());
        announce("%s", text(TextId::FullScreenRefused));
    }
    frameClock.lap();
}
