// The game's frames, timed in the real window and main loop.
//   zapra_bench SCENE FRAMES [half|full]
//                              sets up a scripted scene (menu, quiet, busy, typical) with the
//                              effects at half resolution (the game's default) or full, then
//                              draws it FRAMES times, held still, after a short warm-up
//   zapra_bench startup        the game's own start-up to its first drawn frame, and its memory
// ZAPRA_BENCH_SKIP=background,players,effects,shots,bonuses,hud,gui (any of them) leaves those
// layers undrawn while the rules run on. Run from the repository root (the game reads data/
// from there). bench/run.sh alternates the scenes with zapra_minimal and prints the table.
#include "bench/Measurement.h"
#include "bench/SceneGame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int warmUpFrames = 10;

struct LayerName {
    const char* name;
    unsigned layer;
};
const LayerName layerNames[] = {
    {"background", SceneDrawer::BackgroundLayer},
    {"players", SceneDrawer::PlayersLayer},
    {"effects", SceneDrawer::EffectsLayer},
    {"shots", SceneDrawer::ShotsLayer},
    {"bonuses", SceneDrawer::BonusesLayer},
    {"hud", SceneDrawer::HudLayer},
    {"gui", SceneDrawer::GuiLayer},
};

// The layers a comma-separated list names; false when it names something else.
bool layersNamed(const char* list, unsigned& layers) {
    layers = 0;
    std::string names = list;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find(',', start);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        bool known = false;
        for (const LayerName& entry : layerNames)
            if (name == entry.name) layers |= entry.layer, known = true;
        if (!known) return false;
    }
    return true;
}

// Counts the frames the main loop swaps once the scene is set up, then quits.
class TimedScene : public SceneGame {
public:
    TimedScene(Scene scene, int frames, unsigned skipped, bool fullEffects)
        : SceneGame(fullEffects), scene(scene), frames(frames), skipped(skipped), fullEffects(fullEffects) {}

protected:
    void onInit() override {
        SceneGame::onInit();
        setUp(scene);
        GameApp::scene->leaveOut(skipped);
    }
    void onFrame() override {
        if (drawn == 0) measurement.start();
        if (drawn == frames) {
            measurement.stop();
            std::string name = nameOf(scene);
            measurement.print((fullEffects ? name + "-full" : name).c_str(), frames);
            requestQuit();
        }
        drawFrame(0);
        ++drawn;
    }

private:
    Scene scene;
    int frames;
    unsigned skipped;
    bool fullEffects;
    int drawn = -warmUpFrames;
    Measurement measurement;
};

// The game exactly as it starts, stopped once its first frame has been swapped.
class StartUp : public GameApp {
protected:
    void onFrame() override {
        if (framesDrawn++ == 1) {
            Measurement::printStartup("game");
            requestQuit();
        }
        GameApp::onFrame();
    }

private:
    int framesDrawn = 0;
};

void configureLikeTheProgram(BaseApp& app) {
    app.setSize(800, 600);
    app.setProjectionMode(Orthographic);
    app.setOrtho(0, 20, 0, 20);
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Scene scene;
    if (argc == 2 && std::strcmp(argv[1], "startup") == 0) {
        StartUp game;
        configureLikeTheProgram(game);
        game.run();
        return 0;
    }
    const char* skip = std::getenv("ZAPRA_BENCH_SKIP");
    unsigned skipped = 0;
    const char* effects = argc == 4 ? argv[3] : "half";
    const bool effectsNamed = std::strcmp(effects, "half") == 0 || std::strcmp(effects, "full") == 0;
    if (argc < 3 || argc > 4 || !SceneGame::sceneNamed(argv[1], scene) || std::atoi(argv[2]) <= 0 ||
        !effectsNamed || !layersNamed(skip ? skip : "", skipped)) {
        std::fprintf(stderr, "usage: [ZAPRA_BENCH_SKIP=layer,...] zapra_bench menu|quiet|busy|typical FRAMES "
                             "[half|full] | startup\n"
                             "layers: background players effects shots bonuses hud gui\n");
        return 2;
    }
    TimedScene game(scene, std::atoi(argv[2]), skipped, std::strcmp(effects, "full") == 0);
    game.run();
    return 0;
}
