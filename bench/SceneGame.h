#pragma once
// The game held in scripted, repeatable scenes for the reference-image test and the benchmark:
// fixed settings, a fixed random seed, a scripted clock for animated materials and fixed frame
// times, so that a scene draws the same pixels on every run. Scenes are reached through the
// game's own operations; when those change, only this layer changes with them.
#include "game/app/GameApp.h"

enum class Scene {
    Menu,         // the main menu over the start-up map, before the first round
    QuietRound,   // a bomb round with both players standing and nothing in flight
    BusyRound,    // both players hit and smoking, ten trails, six explosions, two bonuses, many marks
    TypicalRound, // both players standing, one shot in flight with its trail, a bonus falling
};

class SceneGame : public GameApp {
public:
    static constexpr double frameSeconds = 0.05; // every scripted frame lasts this long
    static const int sceneCount = 4;

    static const char* nameOf(Scene scene);                 // "menu", "quiet", "busy", "typical"
    static bool sceneNamed(const char* name, Scene& scene); // false for an unknown name

    // An 800 x 600 window with the game's 0..20 world projection, as the program sets, and the
    // effects at every pixel (`effects = full`) or at half resolution (the game's default).
    explicit SceneGame(bool fullEffects = true);

    // For a window opened by someone else (the test fixture): the shell's GL defaults, then
    // onInit. With run(), the shell does both itself.
    void initialiseInOpenWindow();
    // Plays the scene's script from the game just initialised; the last frame drawn is the
    // scene's picture. Once per process: the GUI and the effects live as long as the process.
    void setUp(Scene scene);
    // One frame of `seconds` (0 holds everything still), the scripted clock advanced alike.
    void drawFrame(double seconds);

protected:
    // The game's own start-up, then the fixed settings, seed and clock of every scene.
    void onInit() override;

private:
    void setUpBusyRound();
    void setUpTypicalRound();
    void placePlayers(float blueX, float redX);
    void fireAt(Player& p, float angle, float power);
    // A shot of `owner` with its trail, as if fired earlier, now at (x, y) and still.
    void placeShot(int owner, float x, float y);
    void addOldMarks();
    void frames(int count);

    bool fullEffects;
};
