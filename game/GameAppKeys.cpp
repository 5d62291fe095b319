// The game application's keyboard and menu handling: both players share one keyboard.
#include "game/GameApp.h"

#include "game/gui/Gui.h"

namespace {

const int lastEditIndex = Ground::sampleCount - 1;

enum MenuItem { BombsItem, RocketsItem, ChangeMapItem, HowToPlayItem, CreditsItem, ExitItem };

} // namespace

void GameApp::onKeyDown(const SDL_keysym& key) {
    if (takeScreenKey(key, true)) return;
    gui->keyDown(key.sym); // the focused widget sees every key first
    if (replay) {
        // Watching: Escape leaves, F12 still takes a picture; play keys belong to the recording.
        if (key.sym == SDLK_ESCAPE) requestQuit();
        if (key.sym == SDLK_F12) screenshot.request();
        return;
    }
    if (key.sym == SDLK_ESCAPE && (howToPlayShown || creditsShown)) {
        closePanels();
        return;
    }
    if (feedPlayerKey(key.sym, true)) return;
    switch (key.sym) {
    case SDLK_ESCAPE:
        toggleMainMenu();
        break;
    case SDLK_q:
        feed(WorldInput::spawnBonus()); // it still waits for its interval
        break;
    case SDLK_1:
        editIndex = editIndex > 0 ? editIndex - 1 : 0;
        break;
    case SDLK_2:
        editIndex = editIndex < lastEditIndex ? editIndex + 1 : lastEditIndex;
        break;
    case SDLK_KP_MINUS:
        feed(WorldInput::editHeight(editIndex, -1));
        break;
    case SDLK_KP_PLUS:
        feed(WorldInput::editHeight(editIndex, +1));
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
    announce("%s", text(sound.isMuted() ? TextId::SoundMuted : TextId::SoundOn));
}

void GameApp::onKeyUp(const SDL_keysym& key) {
    if (takeScreenKey(key, false)) return;
    if (!replay) feedPlayerKey(key.sym, false);
}

bool GameApp::playerInput(SDLKey sym, bool down, WorldInput& input) const {
    int player = 0;
    PlayerKey key = WalkLeft;
    if (!ComputerPlayer::playerKeyOf(sym, player, key)) return false;
    input = down ? WorldInput::keyDown(player, key) : WorldInput::keyUp(player, key);
    return true;
}

// A player's key goes to the world (which ignores presses while the menu is open).
bool GameApp::feedPlayerKey(SDLKey sym, bool down) {
    WorldInput input;
    if (!playerInput(sym, down, input)) return false;
    // In network play the duel goes on behind the menu: keys pressed in the menu stay with it.
    if (duel && down && gui->getMainMenu()->visible) return true;
    feed(input);
    return true;
}

void GameApp::onGuiEvent(const GuiEvent& event) {
    if (event.sender != gui->getMainMenu()) return;
    sound.playJump(); // the menu's click, for every key it receives
    if (event.code != GuiEventCode::ListChoose) return;
    switch (event.index) {
    case BombsItem:
        feed(WorldInput::startRound(BombRound));
        break;
    case RocketsItem:
        feed(WorldInput::startRound(RocketRound));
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
    const bool open = gui->getMainMenu()->visible;
    feed(WorldInput::setPaused(open));
    if (open) sound.playJump();
}

// Steps the blue model through its animations, back to the first after the last.
void GameApp::stepDebugAnimation() {
    Player& blue = world.players[0];
    if (debugAnimation >= blue.animationCount()) debugAnimation = 0;
    blue.showAnimation(debugAnimation);
    ++debugAnimation;
}
