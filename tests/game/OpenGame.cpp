/*
 * Drives the game from a test: key presses and menu choices enter through the game's own event
 * handlers, and frames() or ticks() then moves time on. localPlay() supplies a WatchedPlay, which
 * shows each input to feeding() and drops it if the answer is false. The functions that add shots
 * and bonuses or flatten the ground write to the world directly, without passing that check.
 */
#include "OpenGame.h"

namespace {

// Play at this machine whose inputs pass the game's feeding() first.
class WatchedPlay : public LocalPlay {
public:
    WatchedPlay(Stage& stage, PlayHost& host, OpenGame& game) : LocalPlay(stage, host), game(game) {}
    void feed(const WorldInput& input) override {
        if (game.feeding(input)) LocalPlay::feed(input);
    }

private:
    OpenGame& game;
};

SDL_keysym keysym(SDLKey sym, SDLMod mod = KMOD_NONE) {
    SDL_keysym key{};
    key.sym = sym;
    key.mod = mod;
    return key;
}

} // namespace

void OpenGame::press(SDLKey sym, SDLMod mod) {
    onKeyDown(keysym(sym, mod));
}

void OpenGame::release(SDLKey sym, SDLMod mod) {
    onKeyUp(keysym(sym, mod));
}

void OpenGame::tap(SDLKey sym) {
    press(sym);
    release(sym);
}

void OpenGame::choose(int item) {
    onGuiEvent({GuiEventCode::ListChoose, gui->getMainMenu(), item});
}

void OpenGame::frames(int count, double seconds) {
    for (int i = 0; i < count; ++i)
        runFrame(seconds);
}

void OpenGame::ticks(int count) {
    for (int i = 0; i < count; ++i)
        here().runTick();
}

std::unique_ptr<WorldDriver> OpenGame::localPlay() {
    return std::make_unique<WatchedPlay>(*stage, host(), *this);
}

Projectile& OpenGame::addProjectile(int owner, float x, float y, float vx, float vy) {
    Projectile shot;
    shot.owner = owner;
    // Equal current and previous positions mean the shot starts with no movement behind it.
    shot.x = shot.previousX = x, shot.y = shot.previousY = y, shot.vx = vx, shot.vy = vy;
    projectiles.push_back(shot);
    // The reference lasts only until the vector grows or loses elements.
    return projectiles.back();
}

Bonus& OpenGame::addBonus(int kind, float x, float y) {
    bonuses.emplace_back(kind, x, y);
    return bonuses.back();
}

void OpenGame::flattenGround(float height) {
    for (int i = 0; i < Ground::sampleCount; ++i)
        ground.setHeight(i, height);
}
