// The game application's keyboard and menu handling: both players share one keyboard.
#include "game/GameApp.h"

#include "game/gui/Gui.h"
#include "game/world/Terrain.h"

#include <cmath>

namespace {

const float degreesToRadians = float(3.14159265358979323846 / 180.0);
const int lastEditIndex = Terrain::sampleCount - 1;

enum MenuItem { BombsItem, RocketsItem, ChangeMapItem, HowToPlayItem, CreditsItem, ExitItem };

bool isPlayerKey(SDLKey sym) {
    for (int i = 0; i < 2; ++i) {
        SDLKey keys[5];
        ComputerPlayer::keysOf(i, keys);
        for (SDLKey key : keys)
            if (key == sym) return true;
    }
    return false;
}

} // namespace

void GameApp::onKeyDown(const SDL_keysym& key) {
    gui->keyDown(key.sym); // the focused widget sees every key first
    if (key.sym == SDLK_ESCAPE && (howToPlayShown || creditsShown)) {
        closePanels();
        return;
    }
    // While the menu is open its keys work the menu only: an arrow chosen there must not make a
    // player jump or aim once play resumes.
    if (paused && isPlayerKey(key.sym)) return;
    switch (key.sym) {
    case SDLK_ESCAPE:
        toggleMainMenu();
        break;
    case SDLK_SPACE:
        fireHeld[0] = true;
        break;
    case SDLK_a:
        moveLeft[0] = true;
        break;
    case SDLK_d:
        moveRight[0] = true;
        break;
    case SDLK_s:
        aimDown[0] = true;
        break;
    case SDLK_w:
        pressAimUp(0);
        break;
    case SDLK_p:
        fireHeld[1] = true;
        break;
    case SDLK_LEFT:
        moveLeft[1] = true;
        break;
    case SDLK_RIGHT:
        moveRight[1] = true;
        break;
    case SDLK_DOWN:
        aimDown[1] = true;
        break;
    case SDLK_UP:
        pressAimUp(1);
        break;
    case SDLK_q:
        trySpawnBonus(); // it still waits for its interval
        break;
    case SDLK_1:
        editIndex = editIndex > 0 ? editIndex - 1 : 0;
        break;
    case SDLK_2:
        editIndex = editIndex < lastEditIndex ? editIndex + 1 : lastEditIndex;
        break;
    case SDLK_KP_MINUS:
        editHeight(-0.1f);
        break;
    case SDLK_KP_PLUS:
        editHeight(+0.1f);
        break;
    case SDLK_3:
        stepDebugAnimation();
        break;
    case SDLK_F12:
        screenshot.request();
        break;
    case SDLK_m:
        toggleMute();
        break;
    default:
        break;
    }
}

// Everything falls silent, or sounds again at the configured volumes; the bar says which.
void GameApp::toggleMute() {
    sound.setMuted(!sound.isMuted());
    announce(sound.isMuted() ? mutedText : unmutedText);
}

void GameApp::onKeyUp(const SDL_keysym& key) {
    switch (key.sym) {
    case SDLK_SPACE:
        releaseFire(0);
        break;
    case SDLK_p:
        releaseFire(1);
        break;
    case SDLK_a:
        moveLeft[0] = false;
        break;
    case SDLK_d:
        moveRight[0] = false;
        break;
    case SDLK_s:
        aimDown[0] = false;
        break;
    case SDLK_w:
        aimUp[0] = false;
        break;
    case SDLK_LEFT:
        moveLeft[1] = false;
        break;
    case SDLK_RIGHT:
        moveRight[1] = false;
        break;
    case SDLK_DOWN:
        aimDown[1] = false;
        break;
    case SDLK_UP:
        aimUp[1] = false;
        break;
    default:
        break;
    }
}

void GameApp::onGuiEvent(const GuiEvent& event) {
    if (event.sender != gui->getMainMenu()) return;
    sound.playJump(); // the menu's click, for every key it receives
    if (event.code != GuiEventCode::ListChoose) return;
    switch (event.index) {
    case BombsItem:
        startRoundFromMenu(-0.9f);
        break;
    case RocketsItem:
        startRoundFromMenu(-0.1f);
        break;
    case ChangeMapItem:
        changeMap();
        break;
    case HowToPlayItem:
        gui->showHowToPlay(true);
        howToPlayShown = true;
        break;
    case CreditsItem:
        gui->showCredits(true);
        creditsShown = true;
        break;
    case ExitItem:
        requestQuit();
        break;
    default:
        break;
    }
}

// Escape on an open panel goes back to the main menu; the pause stays as it was.
void GameApp::closePanels() {
    howToPlayShown = creditsShown = false;
    gui->showCredits(false);
    gui->showHowToPlay(false);
    gui->showMainMenu(true);
}

// The main menu and the pause go together.
void GameApp::toggleMainMenu() {
    gui->toggleMainMenu();
    paused = gui->getMainMenu()->visible;
    if (paused) sound.playJump();
}

// An aim-up press turns the barrel while held; two presses within 0.3 s of play time jump
// instead. Ignored once a round is over.
void GameApp::pressAimUp(int i) {
    if (state == RoundOver) return;
    Player& p = players[i];
    aimUp[i] = true;
    if (playTime - lastAimUpPress[i] < Player::doubleTapSeconds) {
        aimUp[i] = false;
        p.jump(p.facingRight ? 0.5f : -0.5f, 5.0f);
        p.setAnimation(Player::walkAnimation);
        sound.playJump(); // also when the player refuses a fourth jump
    }
    lastAimUpPress[i] = playTime;
}

bool GameApp::mayFire(int i) const {
    const Player& p = players[i];
    return p.ammo > 0 && p.cooldown < 0.0f && !paused;
}

// A shot leaves when the fire key is released, with the power built up while it was held.
void GameApp::releaseFire(int i) {
    fireHeld[i] = false;
    if (!mayFire(i)) return;
    const float aim = players[i].aimAngle * degreesToRadians;
    fire(players[i], std::cos(aim), std::sin(aim));
}

// The keypad height editor changes the terrain in memory only.
void GameApp::editHeight(float delta) {
    terrain->setHeight(editIndex, terrain->heightAt(float(editIndex)) + delta);
}

// Steps the blue model through its animations, back to the first after the last.
void GameApp::stepDebugAnimation() {
    if (debugAnimation >= players[0].animationCount()) debugAnimation = 0;
    players[0].setAnimation(debugAnimation);
    ++debugAnimation;
}
