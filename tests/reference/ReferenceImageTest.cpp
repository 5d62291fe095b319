// Every scripted scene drawn by the game's real renderer into a real GL window and compared with
// the picture kept beside this file, so that a change to how frames are drawn cannot change what
// they show. The pictures hold the effects at every pixel; drawn at half resolution, a scene
// without effects stays the same to the bit and one with them stays within a small bound (the
// enlarged smoke's edges round differently). ZAPRA_UPDATE_REFERENCES=1 writes the pictures
// instead of comparing (for a change that is meant to alter them); a failing scene leaves what
// it drew under the build folder.
#include "bench/SceneGame.h"
#include "game/PngWriter.h"
#include "game/gui/Gui.h"
#include "support/GlWindow.h"

#include <GL/gl.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Drawing {
    Scene scene;
    bool fullEffects;
    bool exact; // to the bit; otherwise within the bounds below
};

// Test names and messages show the scene's name and the effects' resolution.
std::string nameOf(const Drawing& drawing) {
    return std::string(SceneGame::nameOf(drawing.scene)) + (drawing.fullEffects ? "" : "_halfEffects");
}

void PrintTo(const Drawing& drawing, std::ostream* out) {
    *out << nameOf(drawing);
}

const int width = GlWindow::width, height = GlWindow::height;
// Largest difference allowed in one channel of one pixel. Mesa's software renderer draws these
// scenes to the bit on every run, whatever its thread count and vector width, so none is.
const int channelTolerance = 0;
// Effects at half resolution against the picture at full: the mean difference of a channel
// (of 255) and the share of pixels with a channel off by more than farOff.
const double meanDifferenceBound = 0.1;
const double farOffShareBound = 0.005;
const int farOff = 16;

std::string referencePath(Scene scene) {
    return std::string(ZAPRA_SOURCE_DIR "/tests/reference/") + SceneGame::nameOf(scene) + ".png";
}

// The frame just drawn, as RGB rows from the top down (the order PNG files keep).
std::vector<unsigned char> readFrame() {
    std::vector<unsigned char> bottomUp(size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    const size_t row = size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[size_t(height - 1 - y) * row], row, &topDown[size_t(y) * row]);
    return topDown;
}

// The picture's pixels as RGB rows from the top down; empty when it cannot be read or is not
// width x height.
std::vector<unsigned char> readPicture(const std::string& path) {
    std::vector<unsigned char> rgb;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return rgb;
    SDL_PixelFormat format = {};
    format.BitsPerPixel = 32, format.BytesPerPixel = 4;
    format.Rmask = 0xFF, format.Gmask = 0xFF00, format.Bmask = 0xFF0000, format.Amask = 0;
    format.Gshift = 8, format.Bshift = 16;
    SDL_Surface* picture = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (picture && picture->w == width && picture->h == height) {
        rgb.reserve(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            const auto* p = static_cast<const unsigned char*>(picture->pixels) + y * picture->pitch;
            for (int x = 0; x < width; ++x, p += 4)
                rgb.insert(rgb.end(), p, p + 3);
        }
    }
    SDL_FreeSurface(picture);
    return rgb;
}

void writePicture(const std::string& path, const std::vector<unsigned char>& rgb) {
    std::string error;
    ASSERT_TRUE(PngWriter::write(path, width, height, rgb.data(), error)) << path << ": " << error;
}

struct Difference {
    int pixels = 0;               // pixels with a channel beyond the tolerance
    int largest = 0;              // the largest difference of one channel
    int firstX = -1, firstY = -1; // the first such pixel, from the top left
    double mean = 0;              // of every channel of every pixel
    int farOffPixels = 0;         // pixels with a channel off by more than farOff
};

Difference compare(const std::vector<unsigned char>& drawn, const std::vector<unsigned char>& kept) {
    Difference d;
    double sum = 0;
    for (size_t i = 0; i < drawn.size(); i += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int channel = std::abs(int(drawn[i + c]) - int(kept[i + c]));
            worst = std::max(worst, channel);
            sum += channel;
        }
        d.largest = std::max(d.largest, worst);
        d.farOffPixels += worst > farOff;
        if (worst <= channelTolerance) continue;
        if (d.pixels++ == 0) d.firstX = int(i / 3 % width), d.firstY = int(i / 3 / width);
    }
    d.mean = sum / double(drawn.size());
    return d;
}

class ReferenceImageTest : public ::testing::TestWithParam<Drawing> {};

TEST_P(ReferenceImageTest, SceneDrawsItsReferencePicture) {
    // The GUI and the effects are process-wide: one scene per process (CTest runs each alone).
    if (Gui::instance().getMainMenu()) GTEST_SKIP() << "another scene already built the game in this process";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GlWindow::ensureOpen();
    ASSERT_FALSE(HasFatalFailure());
    const Drawing& drawing = GetParam();
    auto* game = new SceneGame(drawing.fullEffects); // lives as long as the process-wide objects
    game->initialiseInOpenWindow();
    game->setUp(drawing.scene);
    const std::vector<unsigned char> drawn = readFrame();
    const std::string path = referencePath(drawing.scene);

    if (std::getenv("ZAPRA_UPDATE_REFERENCES")) {
        if (!drawing.fullEffects) return; // the pictures hold the effects at full resolution
        writePicture(path, drawn);
        return;
    }
    const std::vector<unsigned char> kept = readPicture(path);
    ASSERT_FALSE(kept.empty()) << "the reference picture " << path << " reads as " << width << " x "
                               << height;
    const Difference d = compare(drawn, kept);
    const double farOffShare = double(d.farOffPixels) / (double(width) * height);
    if (drawing.exact ? d.pixels == 0 : d.mean <= meanDifferenceBound && farOffShare <= farOffShareBound) {
        if (!drawing.exact)
            std::printf("mean difference %.4f, %.3f %% of pixels off by more than %d\n", d.mean,
                        farOffShare * 100, farOff);
        return;
    }
    const std::string folder = ZAPRA_BINARY_DIR "/reference-drawn";
    mkdir(folder.c_str(), 0755);
    const std::string drawnPath = folder + "/" + nameOf(drawing) + ".png";
    writePicture(drawnPath, drawn);
    ADD_FAILURE() << "mean difference " << d.mean << " (at most " << meanDifferenceBound
                  << " when not exact), " << farOffShare * 100 << " % of pixels off by more than " << farOff
                  << " (at most " << farOffShareBound * 100 << " %); " << d.pixels << " pixels differ from "
                  << path << " by more than " << channelTolerance << " (at most " << d.largest
                  << "), the first at (" << d.firstX << ", " << d.firstY
                  << ") from the top left; the frame drawn is in " << drawnPath;
}

const Drawing drawings[] = {
    {Scene::Menu, true, true},           {Scene::QuietRound, true, true},  {Scene::BusyRound, true, true},
    {Scene::TypicalRound, true, true},   {Scene::QuietRound, false, true}, {Scene::BusyRound, false, false},
    {Scene::TypicalRound, false, false},
};

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceImageTest, ::testing::ValuesIn(drawings),
                         [](const ::testing::TestParamInfo<Drawing>& info) { return nameOf(info.param); });

} // namespace
