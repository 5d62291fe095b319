// The game application's keyboard and menu handling: both players share one keyboard.
#include "game/GameApp.h"

#include "game/Folders.h"
#include "game/KeyBindings.h"
#include "game/Settings.h"
#include "game/gui/Gui.h"

#include <vector>

namespace {

const int lastEditIndex = Ground::sampleCount - 1;

enum MenuItem { BombsItem, RocketsItem, ChangeMapItem, HowToPlayItem, CreditsItem, ExitItem };

} // namespace

// Neither these nor Return, the menu's choice, may be a player's key (see readKeyBindings).
const GameApp::FunctionKey GameApp::functionKeys[] = {
    {SDLK_ESCAPE, &GameApp::toggleMainMenu}, {SDLK_q, &GameApp::spawnBonusNow},
    {SDLK_1, &GameApp::previousEditSample},  {SDLK_2, &GameApp::nextEditSample},
    {SDLK_KP_MINUS, &GameApp::lowerGround},  {SDLK_KP_PLUS, &GameApp::raiseGround},
    {SDLK_3, &GameApp::stepDebugAnimation},  {SDLK_F12, &GameApp::takeScreenshot},
    {SDLK_m, &GameApp::toggleMute},
};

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
    for (const FunctionKey& function : functionKeys)
        if (function.key == key.sym) (this->*function.press)();
}

// The players' own keys from config.ini; none may be one of the game's own.
void GameApp::readKeyBindings() {
    std::vector<SDLKey> reserved{SDLK_RETURN};
    for (const FunctionKey& function : functionKeys)
        reserved.push_back(function.key);
    const Settings& settings = Settings::instance();
    KeyBindings::instance().read(settings.keys_blue, settings.keys_red,
                                 Folders::program().configFile().c_str(), reserved.data(),
                                 int(reserved.size()));
}

// The key the start button of a pad stands for.
void GameApp::pressEscape() {
    SDL_keysym escape{};
    escape.sym = SDLK_ESCAPE;
    onKeyDown(escape);
    onKeyUp(escape);
}

void GameApp::spawnBonusNow() {
    feed(WorldInput::spawnBonus()); // it still waits for its interval
}

void GameApp::previousEditSample() {
    editIndex = editIndex > 0 ? editIndex - 1 : 0;
}

void GameApp::nextEditSample() {
    editIndex = editIndex < lastEditIndex ? editIndex + 1 : lastEditIndex;
}

void GameApp::lowerGround() {
    feed(WorldInput::editHeight(editIndex, -1));
}

void GameApp::raiseGround() {
    feed(WorldInput::editHeight(editIndex, +1));
}

void GameApp::takeScreenshot() {
    screenshot.request(); // saved once the frame is drawn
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
    if (!KeyBindings::instance().playerKeyOf(sym, player, key)) return false;
    input = down ? WorldInput::keyDown(player, key) : WorldInput::keyUp(player, key);
    return true;
}

bool GameApp::feedPlayerKey(SDLKey sym, bool down) {
    WorldInput input;
    if (!playerInput(sym, down, input)) return false;
    feedPlayerInput(input);
    return true;
}

// A player's key goes to the world (which ignores presses while the menu is open).
void GameApp::feedPlayerInput(const WorldInput& input) {
    // In network play the duel goes on behind the menu: keys pressed in the menu stay with it.
    if (duel && input.kind == WorldInput::KeyDown && gui->getMainMenu()->visible) return;
    feed(input);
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
