// The real program as a player meets it: started on a display of its own, driven with real key
// presses, looked at through screenshots (kept in the build folder under screenshots/ for a
// person to see) and listened to through SDL's disk audio driver. Each game runs in a folder of
// its own, with the repository's data linked in, so a test can leave files out or put its own in.
#include "support/PrivateDisplay.h"
#include "support/ScreenCapture.h"
#include "support/TempDir.h"

#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::string screenshotDir = std::string(ZAPRA_BINARY_DIR) + "/screenshots";
const std::string dataDir = std::string(ZAPRA_SOURCE_DIR) + "/data";
const int flatHeight = 5;                        // world units, in the tests' own flat map
const int flatGroundRow = 600 - flatHeight * 30; // its ground line on the screen, 30 pixels per unit

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A working folder for one game: config.ini and a data/ folder whose files link to the
// repository's, except those `leaveOut` names (paths relative to data/).
class GameFolder {
public:
    explicit GameFolder(
        const std::string& config,
        const std::function<bool(const std::string&)>& leaveOut = [](const std::string&) { return false; }) {
        dir.write("config.ini", config);
        fs::create_directories(dir.file("data"));
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dataDir)) {
            const std::string relative = fs::relative(entry.path(), dataDir).string();
            if (entry.is_directory())
                fs::create_directories(dir.file("data/" + relative));
            else if (!leaveOut(relative))
                fs::create_symlink(entry.path(), dir.file("data/" + relative));
        }
    }
    const std::string& path() const { return dir.path(); }
    std::string file(const std::string& name) const { return dir.file(name); }
    void write(const std::string& name, const std::string& bytes) const { dir.write(name, bytes); }

private:
    TempDir dir;
};

const char* const windowedConfig = "scrw = 800\nscrh = 600\nfullscreen = 0\n";

bool isMapFile(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".map") == 0;
}

// One map only: flat ground at flatHeight under a plain sky, without decorations.
const char* const flatMap =
    "name = Duz\ndescription = Duz\ntexture = data/maps/grass_ground.png\n"
    "sky_up.r = 0.2\nsky_up.g = 0.4\nsky_up.b = 0.9\n"
    "sky_do.r = 0.6\nsky_do.g = 0.8\nsky_do.b = 1\n"
    "terrbase_col.r = 0.2\nterrbase_col.g = 0.6\nterrbase_col.b = 0.2\n"
    "terrmod_col.r = 0\nterrmod_col.g = 0\nterrmod_col.b = 0\n"
    "detail_scale = 0.3\naddy = 0\n"
    "h.0 = 5\nh.1 = 5\nh.2 = 5\nh.3 = 5\nh.4 = 5\nh.5 = 5\nh.6 = 5\nh.7 = 5\nh.8 = 5\n"
    "h.9 = 5\nh.10 = 5\nh.11 = 5\nh.12 = 5\nh.13 = 5\nh.14 = 5\nh.15 = 5\nh.16 = 5\n"
    "h.17 = 5\nh.18 = 5\nh.19 = 5\nh.20 = 5\n";

// A WAV file of `seconds` of silence, 16-bit mono at 44100 Hz.
std::string silentWav(double seconds) {
    const uint32_t rate = 44100, dataBytes = uint32_t(seconds * rate) * 2;
    std::string wav;
    auto put = [&wav](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(char((value >> (8 * i)) & 0xff));
    };
    wav += "RIFF";
    put(36 + dataBytes, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(dataBytes, 4);
    wav.append(dataBytes, '\0');
    return wav;
}

// The 16-bit samples of a mono WAV file's data chunk.
std::vector<int16_t> wavSamples(const std::string& path) {
    const std::string bytes = readFile(path);
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            std::vector<int16_t> samples(std::min<size_t>(size, bytes.size() - at - 8) / 2);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// True when the start of `sound` (its first 0.1 s) appears in the left channel of a 16-bit
// stereo stream, sample for sample within a small tolerance: the mixer played it unchanged.
bool streamHolds(const std::vector<int16_t>& stereo, const std::vector<int16_t>& sound) {
    const size_t length = std::min<size_t>(sound.size(), 4410);
    size_t first = 0; // the first clearly audible sample of the sound, where matching starts
    while (first < length && std::abs(sound[first]) < 64)
        ++first;
    if (first == length) return false;
    for (size_t start = 0; start + 2 * length <= stereo.size(); start += 2) {
        if (std::abs(stereo[start + 2 * first] - sound[first]) > 2) continue;
        bool same = true;
        for (size_t i = 0; i < length && same; ++i)
            same = std::abs(stereo[start + 2 * i] - sound[i]) <= 2;
        if (same) return true;
    }
    return false;
}

bool pureBlue(int r, int g, int b) {
    return b > 60 && r < 30 && g < 30;
}
bool pureRed(int r, int g, int b) {
    return r > 60 && g < 30 && b < 30;
}
bool menuGreen(int r, int g, int b) {
    return g > r + 40 && g > b + 40 && g < 160;
}

// A corner of the menu's box with no item text on it (the window sits at the top left).
int menuBoxPixels(const ScreenCapture& shot) {
    return shot.count(324, 226, 340, 236, menuGreen);
}

// The bottom of the how-to-play and credits panels, right of the menu, where no text is.
int panelPixels(const ScreenCapture& shot) {
    return shot.count(620, 386, 690, 398, menuGreen);
}

// The lowest screen row (y down) above the corner panels in the columns x0..x1 with a pixel that
// passes test; -1: none.
template <typename Test> int lowestRow(const ScreenCapture& shot, int x0, int x1, Test test) {
    for (int y = 520; y >= 0; --y)
        if (shot.count(x0, y, x1, y + 1, test) > 0) return y;
    return -1;
}

// Blue's and red's feet on the flat ground, in the left and the right third of the screen.
bool playersOnTheGround(const ScreenCapture& shot) {
    return std::abs(lowestRow(shot, 0, 266, pureBlue) - flatGroundRow) <= 6 &&
           std::abs(lowestRow(shot, 533, 800, pureRed) - flatGroundRow) <= 6;
}

class EndToEnd : public ::testing::Test {
protected:
    // screen: the private display's geometry, width x height x depth.
    explicit EndToEnd(const std::string& screen = "1024x768x24") : display(screen) {}

    // Starts the game from `folder` on this test's own display with `env` added.
    void start(const GameFolder& folder, std::vector<std::string> env = {}) {
        ASSERT_TRUE(display.ready()) << "a virtual display starts";
        env.insert(env.begin(), "SDL_AUDIODRIVER=dummy"); // unless the test sets its own after it
        game = std::make_unique<GameOnDisplay>(display, folder.path(), env);
        ASSERT_TRUE(game->started()) << "the game's window shows its frame rate; stderr: "
                                     << game->process().standardError();
        display.run("xdotool windowfocus --sync " + game->windowId());
    }
    void keys(const std::string& names) { display.run("xdotool key --delay 150 " + names); }
    static std::string shotPath(const std::string& name) {
        return screenshotDir + "/end-to-end-" + name + ".png";
    }
    ScreenCapture capture(const std::string& name) const { return ScreenCapture(display, shotPath(name)); }
    // Ends the game through the open menu's last item, which must end it with code 0.
    void quitThroughTheMenu() {
        keys("Up Up Up Up Up Down Down Down Down Down Return");
        EXPECT_EQ(game->process().waitForExit(60000), 0)
            << "the exit item ends the program normally; stderr: " << game->process().standardError();
    }
    // The round's first frames once both players have hopped in and landed. Play time runs
    // slower than the wall clock on a loaded machine, so this polls instead of waiting a fixed time;
    // after timeoutMs the last capture is returned as it is.
    ScreenCapture captureOnceLanded(const std::string& name, int timeoutMs = 20000) {
        return ScreenCapture::once(display, shotPath(name), playersOnTheGround, timeoutMs);
    }
    // Polls the game's standard output until it holds `text`; false after timeoutMs.
    bool waitForOutput(const std::string& text, int timeoutMs) {
        for (int waited = 0; waited < timeoutMs; waited += 200) {
            if (game->process().standardOutput().find(text) != std::string::npos) return true;
            pause(200);
        }
        return false;
    }

    PrivateDisplay display;
    std::unique_ptr<GameOnDisplay> game;
};

TEST_F(EndToEnd, TheMenuOpensAndClosesItsPanelsWithEscapeAndChangesTheMap) {
    GameFolder folder(windowedConfig);
    start(folder);
    if (HasFatalFailure()) return;
    const ScreenCapture menu = capture("menu");
    ASSERT_TRUE(menu.valid()) << "a screenshot can be taken";
    EXPECT_EQ(menuBoxPixels(menu), 16 * 10) << "the main menu is open at start";

    for (const char* panel : {"how-to-play", "credits"}) {
        keys(std::string("Down Down Down") + (panel == std::string("credits") ? " Down" : "") + " Return");
        pause(500);
        const ScreenCapture open = capture(std::string(panel) + "-open");
        EXPECT_GT(panelPixels(open), 70 * 12 * 9 / 10) << "the " << panel << " panel opens beside the menu";
        keys("Escape");
        pause(500);
        const ScreenCapture closed = capture(std::string(panel) + "-closed");
        EXPECT_EQ(panelPixels(closed), 0) << "escape closes the " << panel << " panel";
        EXPECT_EQ(menuBoxPixels(closed), 16 * 10) << "and the menu stays";
        keys("Up Up Up Up Up");
    }

    keys("Down Down Return"); // "Harita Degistir"
    pause(500);
    const ScreenCapture changed = capture("map-changed");
    // The sky above the menu and the ground below it.
    const auto differs = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 4)
            for (int x = x0; x < x1; x += 4) {
                int before[3] = {}, after[3] = {};
                menu.count(x, y, x + 1, y + 1, [&](int r, int g, int b) {
                    before[0] = r, before[1] = g, before[2] = b;
                    return true;
                });
                changed.count(x, y, x + 1, y + 1, [&](int r, int g, int b) {
                    after[0] = r, after[1] = g, after[2] = b;
                    return true;
                });
                if (std::abs(before[0] - after[0]) + std::abs(before[1] - after[1]) +
                        std::abs(before[2] - after[2]) >
                    30)
                    ++n;
            }
        return n;
    };
    EXPECT_GT(differs(0, 60, 800, 200) + differs(0, 500, 800, 600), 500) << "the sky or the ground changed";
    quitThroughTheMenu();
}

// A folder whose only map is the tests' flat one; `silenced` sounds are replaced by silence.
std::unique_ptr<GameFolder> flatFolder(const std::string& config,
                                       const std::vector<std::string>& silenced = {}) {
    auto folder = std::make_unique<GameFolder>(config, [&](const std::string& name) {
        return isMapFile(name) || std::find(silenced.begin(), silenced.end(), name) != silenced.end();
    });
    folder->write("data/flat.map", flatMap);
    for (const std::string& name : silenced)
        folder->write("data/" + name, silentWav(0.1)); // the mixer reads a WAV whatever its name
    return folder;
}

// Blue on the left third and red on the right third of the screen, standing on the flat ground.
void expectPlayersOnTheGround(const ScreenCapture& shot) {
    EXPECT_NEAR(lowestRow(shot, 0, 266, pureBlue), flatGroundRow, 6)
        << "blue stands on the ground at the left";
    EXPECT_NEAR(lowestRow(shot, 533, 800, pureRed), flatGroundRow, 6)
        << "red stands on the ground at the right";
}

TEST_F(EndToEnd, ARocketShotIsFiredWithTheFireKeyAndHeard) {
    // Only the shot sounds: the music and the menu's clicks are silenced.
    const auto folder =
        flatFolder(windowedConfig, {"sound/met3.ogg", "sound/jump.wav", "sound/ms_buzzer.wav"});
    const std::string captured = folder->file("sound.raw");
    // The disk driver writes the mixed stream to a file, here faster than real time, so that
    // sounds started one after another do not overlap in it.
    start(*folder, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + captured, "SDL_DISKAUDIODELAY=10"});
    if (HasFatalFailure()) return;
    keys("Down Return"); // "Roketle Zapra!"
    const ScreenCapture round = captureOnceLanded("rocket-round");
    EXPECT_EQ(menuBoxPixels(round), 0) << "the menu is gone during the round";
    expectPlayersOnTheGround(round);

    // Level, with the power of about 0.4 s of holding: the rocket sinks into the ground halfway.
    display.run("xdotool keydown space");
    pause(400);
    display.run("xdotool keyup space");
    pause(2500);
    keys("Escape");
    quitThroughTheMenu();

    std::string bytes = readFile(captured);
    std::vector<int16_t> stream(bytes.size() / 2);
    std::memcpy(stream.data(), bytes.data(), stream.size() * 2);
    EXPECT_TRUE(streamHolds(stream, wavSamples(dataDir + "/sound/fire.wav"))) << "the fire sound was played";
    EXPECT_TRUE(streamHolds(stream, wavSamples(dataDir + "/sound/explodesm.wav")))
        << "the explosion was played";
}

TEST_F(EndToEnd, ARoundAgainstTheComputerIsPlayedToItsEndAndF12TakesAScreenshot) {
    const auto folder = flatFolder(std::string(windowedConfig) + "cpu_players = 1\ncpu_skill = 3\n");
    start(*folder);
    if (HasFatalFailure()) return;
    keys("Return"); // "Bombayla Zapra!"
    const ScreenCapture round = captureOnceLanded("bomb-round");
    EXPECT_EQ(menuBoxPixels(round), 0) << "the menu is gone during the round";
    expectPlayersOnTheGround(round);
    keys("F12");
    ASSERT_TRUE(waitForOutput("Screenshot: screenshots/zapra-", 5000))
        << "F12 names its picture on standard output: " << game->process().standardOutput();
    const std::string output = game->process().standardOutput();
    const size_t at = output.find("Screenshot: ") + std::strlen("Screenshot: ");
    const std::string picture = folder->file(output.substr(at, output.find('\n', at) - at));
    SDL_Surface* image = IMG_Load(picture.c_str());
    ASSERT_NE(image, nullptr) << "the picture is a readable image: " << picture;
    EXPECT_EQ(image->w, 800);
    EXPECT_EQ(image->h, 600);
    SDL_FreeSurface(image);

    EXPECT_TRUE(waitForOutput("red (computer) won the round", 120000))
        << "the computer beats a blue player who does nothing: " << game->process().standardOutput();
    pause(500);
    const ScreenCapture won = capture("computer-won");
    EXPECT_GT(won.count(0, 20, 800, 520, pureRed), 20) << "the red winner is on the field";
    keys("Escape");
    quitThroughTheMenu();
}

// The text after `prefix` on the line where it first stands in `text` ("" when it does not).
std::string lineAfter(const std::string& text, const std::string& prefix) {
    const size_t at = text.find(prefix);
    if (at == std::string::npos) return "";
    const size_t from = at + prefix.size();
    return text.substr(from, text.find('\n', from) - from);
}

// Under the left end of the message bar, where the score's box stands once a round has ended.
int scoreBoxPixels(const ScreenCapture& shot) {
    return shot.count(2, 21, 150, 35, menuGreen);
}

// language = en and a match of one round of one hit: the English menu, then the computer's win
// ends the match and the score shows under the message bar.
TEST_F(EndToEnd, AnEnglishMatchOfOneRoundEndsWithTheScoreShown) {
    const auto folder =
        flatFolder(std::string(windowedConfig) +
                   "cpu_players = 1\ncpu_skill = 3\nstart_health = 0\nlanguage = en\nrounds_to_win = 1\n");
    start(*folder);
    if (HasFatalFailure()) return;
    const ScreenCapture menu = capture("english-menu");
    EXPECT_GT(menuBoxPixels(menu), 0) << "the menu is up";
    EXPECT_EQ(scoreBoxPixels(menu), 0) << "no score before a round has ended";
    keys("Return"); // "Zap with bombs!"
    ASSERT_TRUE(waitForOutput("red (computer) won the round", 120000))
        << "one hit decides: " << game->process().standardOutput();
    pause(500);
    const ScreenCapture won = capture("english-match-won");
    EXPECT_GT(scoreBoxPixels(won), 300) << "the score's box under the message bar";
    keys("Escape");
    quitThroughTheMenu();
}

TEST_F(EndToEnd, AComputerRoundIsRecordedAndItsReplayChecksToTheLiveEnd) {
    const auto folder =
        flatFolder(std::string(windowedConfig) + "cpu_players = 2\ncpu_skill = 3\nrecord_replays = 1\n");
    start(*folder);
    if (HasFatalFailure()) return;
    keys("Return"); // "Bombayla Zapra!"
    ASSERT_TRUE(waitForOutput("Replay: replays/zapra-", 150000))
        << "the round is won and written: " << game->process().standardOutput();
    const std::string output = game->process().standardOutput();
    // "round won by red at tick 4961, state hash 1e37f666f8d19c2c"
    const std::string live = lineAfter(output, "round won by ");
    const std::string winner = live.substr(0, live.find(' '));
    const std::string ticks = lineAfter(live, "at tick ").substr(0, lineAfter(live, "at tick ").find(','));
    const std::string hash = lineAfter(live, "state hash ");
    const std::string replay = lineAfter(output, "Replay: ");
    keys("Escape");
    quitThroughTheMenu();

    for (int run = 0; run < 2; ++run) {
        ChildProcess check(std::string(ZAPRA_BINARY_DIR) + "/zapra", {"--replay", replay, "--check"},
                           folder->path());
        ASSERT_EQ(check.waitForExit(60000), 0) << "run " << run << ": " << check.standardError();
        EXPECT_EQ(check.standardOutput(),
                  "rules: start_health = 5, max_health = 10, wind = 0, craters = 0, sudden_death = 0, specials = 0\n"
                  "winner: " +
                      winner + "\nticks: " + ticks + "\nstate hash: " + hash + "\n")
            << "run " << run << " ends as the live round did";
    }

    const std::string bytes = readFile(folder->file(replay));
    ASSERT_GT(bytes.size(), 100u);
    folder->write("cut.zrp", bytes.substr(0, bytes.size() / 2));
    folder->write("noise.zrp", std::string(300, '\x5a'));
    std::string future = bytes;
    future[4] = 9;
    folder->write("future.zrp", future);
    const std::pair<const char*, const char*> bad[] = {{"cut.zrp", "is corrupt"},
                                                       {"noise.zrp", "is corrupt"},
                                                       {"future.zrp", "is of another version"},
                                                       {"missing.zrp", "cannot read"},
                                                       {"data", "cannot read"}};
    for (const auto& [name, says] : bad) {
        ChildProcess check(std::string(ZAPRA_BINARY_DIR) + "/zapra", {"--replay", name, "--check"},
                           folder->path());
        EXPECT_EQ(check.waitForExit(60000), 2) << name;
        EXPECT_NE(check.standardError().find(says), std::string::npos)
            << name << ": " << check.standardError();
    }
}

TEST_F(EndToEnd, AMissingSoundFileEndsTheGameWithItsMessage) {
    ASSERT_TRUE(display.ready()) << "a virtual display starts";
    GameFolder folder(windowedConfig, [](const std::string& name) { return name == "sound/death.wav"; });
    // The sound starts after the window opens; a busy X server may refuse the window (code 255).
    int code = 255;
    std::unique_ptr<ChildProcess> game;
    for (int attempt = 0; attempt < 3 && code == 255; ++attempt) {
        game = std::make_unique<ChildProcess>(
            std::string(ZAPRA_BINARY_DIR) + "/zapra", std::vector<std::string>{}, folder.path(),
            std::vector<std::string>{"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
        code = game->waitForExit(60000);
    }
    EXPECT_EQ(code, 1) << "the game ends with exit code 1";
    EXPECT_NE(game->standardOutput().find("SDL_mixer ERROR: Couldn't open data/sound/death.wav\n"),
              std::string::npos)
        << "and says which file is missing: " << game->standardOutput();
}

TEST_F(EndToEnd, WithoutMapsTheGameSaysSoAndRuns) {
    GameFolder folder(windowedConfig, isMapFile);
    start(folder);
    if (HasFatalFailure()) return;
    EXPECT_NE(game->process().standardOutput().find("No *.map files in data/ directory!\n"),
              std::string::npos)
        << "the map scan says there are none";
    const ScreenCapture menu = capture("no-maps");
    EXPECT_EQ(menuBoxPixels(menu), 16 * 10) << "the game runs, with its menu open";
    quitThroughTheMenu();
}

// The 16-bit samples of a raw stream file from index `from` on.
std::vector<int16_t> streamSamples(const std::string& path, size_t from = 0) {
    const std::string bytes = readFile(path);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    samples.erase(samples.begin(), samples.begin() + long(std::min(from, samples.size())));
    return samples;
}

bool silent(const std::vector<int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](int16_t v) { return v == 0; });
}

TEST_F(EndToEnd, TheSoundKeysOfConfigIniAndTheMKeyShapeWhatIsHeard) {
    GameFolder folder(std::string(windowedConfig) + "music = off\nsound_volume = 50\n");
    const std::string captured = folder.file("sound.raw");
    start(folder, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + captured, "SDL_DISKAUDIODELAY=10"});
    if (HasFatalFailure()) return;
    pause(500);
    const size_t beforeKeys = streamSamples(captured).size();
    EXPECT_GT(beforeKeys, 0u) << "the mixer is writing";
    EXPECT_TRUE(silent(streamSamples(captured))) << "music = off: nothing sounds at start-up";

    keys("m Down"); // the menu's click, muted
    pause(800);
    const ScreenCapture muted = capture("muted");
    EXPECT_TRUE(silent(streamSamples(captured, beforeKeys))) << "m silences the menu's click";

    // The click at half its level: the mixer scales each sample by 64/128.
    std::vector<int16_t> halfClick = wavSamples(dataDir + "/sound/jump.wav");
    for (int16_t& v : halfClick)
        v = int16_t(v * 64 / 128);
    const size_t beforeUnmute = streamSamples(captured).size();
    keys("m Down");
    bool heard = false;
    for (int waited = 0; waited < 20000 && !heard; waited += 200) {
        pause(200);
        heard = streamHolds(streamSamples(captured, beforeUnmute & ~size_t(1)), halfClick);
    }
    EXPECT_TRUE(heard) << "a second m brings the click back, at sound_volume = 50";
    quitThroughTheMenu();
}

} // namespace

// A display wider than the game's 4:3 picture: full screen shows it letterboxed.
class EndToEndWideScreen : public EndToEnd {
protected:
    static constexpr int screenWidth = 1280, screenHeight = 720;
    static constexpr int barWidth = 160; // (1280 - 720 * 4 / 3) / 2

    EndToEndWideScreen() : EndToEnd("1280x720x24") {}

    // The screen once the game shows (or no longer shows) a picture where the window never reaches.
    ScreenCapture captureOnceFullScreenIs(bool on, const std::string& name) {
        const auto shows = [on](const ScreenCapture& shot) {
            const bool beyondTheWindow = shot.count(1000, 300, 1001, 301, lit) == 1;
            return beyondTheWindow == on;
        };
        return ScreenCapture::once(display, shotPath(name), shows, 10000);
    }
    static bool lit(int r, int g, int b) { return r + g + b > 0; }
    static bool sky(int r, int g, int b) { return b > 150 && b > r + 40 && b > g; }
    static bool grass(int r, int g, int b) { return g > r + 20 && g > b + 20; }

    void expectLetterboxed(const ScreenCapture& full) {
        const int pictureRight = screenWidth - barWidth;
        EXPECT_EQ(full.count(0, 0, barWidth, screenHeight, lit), 0) << "a black bar on the left";
        EXPECT_EQ(full.count(pictureRight, 0, screenWidth, screenHeight, lit), 0) << "and on the right";
        EXPECT_EQ(full.count(barWidth, 100, pictureRight, 101, sky), pictureRight - barWidth)
            << "between them the sky spans the picture's whole width";
        // The flat ground, 5 of the 20 units high, scaled from 30 to 36 pixels a unit.
        const int groundRow = screenHeight - flatHeight * screenHeight / 20;
        EXPECT_EQ(full.count(300, groundRow - 4, 301, groundRow - 3, sky), 1) << "sky just above the ground";
        EXPECT_EQ(full.count(300, groundRow + 4, 301, groundRow + 5, grass), 1) << "grass just below it";
    }
};

TEST_F(EndToEndWideScreen, AltEnterLetterboxesTheGameOnTheScreenAndComesBackToTheSameFrame) {
    const auto folder = flatFolder(windowedConfig);
    start(*folder);
    if (HasFatalFailure()) return;
    keys("Escape"); // no menu, no round: nothing on the field moves (the logo pulses only under the menu)
    pause(500);
    const ScreenCapture window = capture("wide-window");
    ASSERT_TRUE(window.valid());
    EXPECT_EQ(window.count(800, 0, screenWidth, screenHeight, lit), 0)
        << "the 800 x 600 window at the top left";

    keys("alt+Return");
    const ScreenCapture full = captureOnceFullScreenIs(true, "wide-full-screen");
    expectLetterboxed(full);

    keys("F12");
    ASSERT_TRUE(waitForOutput("Screenshot: ", 5000)) << game->process().standardOutput();
    const std::string picture = folder->file(lineAfter(game->process().standardOutput(), "Screenshot: "));
    SDL_Surface* image = IMG_Load(picture.c_str());
    ASSERT_NE(image, nullptr) << "F12's picture is a readable image: " << picture;
    EXPECT_EQ(image->w, screenWidth - 2 * barWidth) << "F12 keeps the game's picture, not the bars";
    EXPECT_EQ(image->h, screenHeight);
    SDL_FreeSurface(image);

    keys("alt+Return");
    const ScreenCapture back = captureOnceFullScreenIs(false, "wide-window-again");
    EXPECT_EQ(back.pixelsDifferingFrom(window), 0) << "back in the window, the frame is the one before";
    keys("Escape");
    EXPECT_EQ(menuBoxPixels(capture("wide-menu")), 16 * 10) << "the menu still answers its key";
    quitThroughTheMenu();
}

TEST_F(EndToEndWideScreen, FullscreenOneInConfigIniStartsLetterboxedOnTheWholeScreen) {
    const auto folder = flatFolder("scrw = 800\nscrh = 600\nfullscreen = 1\n");
    start(*folder);
    if (HasFatalFailure()) return;
    keys("Escape");
    const ScreenCapture full = captureOnceFullScreenIs(true, "wide-started-full-screen");
    expectLetterboxed(full);
    keys("alt+Return");
    const ScreenCapture window = captureOnceFullScreenIs(false, "wide-started-then-window");
    EXPECT_EQ(window.count(800, 0, screenWidth, screenHeight, lit), 0)
        << "Alt+Enter gives the 800 x 600 window";
    EXPECT_EQ(window.count(0, 100, 800, 101, sky), 800) << "with the picture filling it";
    keys("Escape");
    quitThroughTheMenu();
}
