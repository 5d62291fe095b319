// The game's frames, timed in the real window and main loop.
//   zapra_bench SCENE FRAMES   sets up a scripted scene (menu, quiet, busy), then draws it
//                              FRAMES times, held still, after a short warm-up
//   zapra_bench startup        the game's own start-up to its first drawn frame, and its memory
// Run from the repository root (the game reads data/ from there). bench/run.sh alternates the
// scenes with zapra_minimal and prints the table.
#include "bench/Measurement.h"
#include "bench/SceneGame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int warmUpFrames = 10;

// Counts the frames the main loop swaps once the scene is set up, then quits.
class TimedScene : public SceneGame {
public:
    TimedScene(Scene scene, int frames) : scene(scene), frames(frames) {}

protected:
    void onInit() override {
        SceneGame::onInit();
        setUp(scene);
    }
    void onFrame() override {
        if (drawn == 0) measurement.start();
        if (drawn == frames) {
            measurement.stop();
            measurement.print(nameOf(scene), frames);
            requestQuit();
        }
        drawFrame(0);
        ++drawn;
    }

private:
    Scene scene;
    int frames;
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
    if (argc != 3 || !SceneGame::sceneNamed(argv[1], scene) || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: zapra_bench menu|quiet|busy FRAMES | startup\n");
        return 2;
    }
    TimedScene game(scene, std::atoi(argv[2]));
    game.run();
    return 0;
}
