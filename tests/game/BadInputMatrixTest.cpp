// The real program against hostile data, as a modder's folder may hold it: every data file
// missing, empty, cut in half or replaced by random bytes; config.ini missing, empty, binary,
// huge or absurd; maps with extreme heights, a thousand maps, files that never end; quotes files
// far beyond any sane size; a screenshot folder that cannot be written. Each case runs the game
// from its own copy of data/ and must end as a player would want it to: the game plays on (with a
// message where it refused something), or it says why and ends with a non-zero code. Never a
// crash, a hang or a sanitizer report. The cases run a few at a time, each on its own display.
#include "support/ChildProcess.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::string dataDir = std::string(ZAPRA_SOURCE_DIR) + "/data";
const std::string program = std::string(ZAPRA_BINARY_DIR) + "/zapra";
const std::string closeWindowProgram = std::string(ZAPRA_BINARY_DIR) + "/tests/close_window";
const int gamesAtOnce = 3;

// How a case must end.
enum class Ending {
    Plays,       // the game runs, survives the action, and its window's close box ends it with 0
    Quits,       // the game ends by itself with a non-zero code, saying why
    PlaysOrQuits // either of the two (a cut sound file the mixer may still decode)
};

// What is done once the game shows its window.
enum class Action {
    Look,       // nothing: start-up and a second of frames
    PlayRound,  // a bomb round started from the menu, played for a moment
    ChangeMaps, // "Harita Degistir" five times, round the whole map cycle
    Screenshot  // F12
};

struct BadInput {
    std::string name;
    std::function<void(const fs::path& folder)> spoil; // changes the game folder's copy
    Ending ending;
    std::string says = ""; // text the game must print on standard output or error ("": nothing)
    Action action = Action::Look;
};

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes from a generator seeded by the file's name, so a failing case fails the same way again.
std::string randomBytes(size_t count, const std::string& seed) {
    std::seed_seq seq(seed.begin(), seed.end());
    std::mt19937 generator(seq);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = char(generator() & 0xff);
    return bytes;
}

// --- Spoiling the data files of one kind (by their endings), each the same way.

using Spoil = std::function<void(const fs::path& file)>;

void removeFile(const fs::path& file) {
    fs::remove(file);
}
void emptyFile(const fs::path& file) {
    writeFile(file, "");
}
void cutInHalf(const fs::path& file) {
    const std::string bytes = readFile(file);
    writeFile(file, bytes.substr(0, bytes.size() / 2));
}
void randomFile(const fs::path& file) {
    writeFile(file, randomBytes(std::max<size_t>(fs::file_size(file), 64), file.filename().string()));
}

std::function<void(const fs::path&)> everyFile(std::set<std::string> endings, Spoil spoil) {
    return [endings, spoil](const fs::path& folder) {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder / "data")) {
            const std::string name = entry.path().filename().string();
            for (const std::string& ending : endings)
                if (entry.is_regular_file() && name.size() >= ending.size() &&
                    name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                    files.push_back(entry.path());
        }
        for (const fs::path& file : files)
            spoil(file);
    };
}

// --- Other spoilers.

std::function<void(const fs::path&)> writing(const std::string& name, const std::string& bytes) {
    return [name, bytes](const fs::path& folder) { writeFile(folder / name, bytes); };
}

std::function<void(const fs::path&)> noFile(const std::string& name) {
    return [name](const fs::path& folder) { fs::remove(folder / name); };
}

const char* const startMap = "data/tepeler.map"; // the second by name, loaded at start-up

// The start-up map with its line `key = ...` replaced.
std::function<void(const fs::path&)> startMapWith(const std::string& key, const std::string& value) {
    return [key, value](const fs::path& folder) {
        const fs::path map = folder / startMap;
        std::string text = readFile(map);
        const size_t at = text.find("\n" + key + " = ");
        const size_t end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, key + " = " + value);
        writeFile(map, text);
    };
}

std::string heights(const std::string& value) {
    std::string text;
    for (int i = 0; i <= 20; ++i)
        text += "h." + std::to_string(i) + " = " + value + "\n";
    return text;
}

std::function<void(const fs::path&)> startMapHeights(const std::string& value) {
    return [value](const fs::path& folder) {
        std::string text = readFile(folder / startMap);
        text = text.substr(0, text.find("h.0 = ")) + heights(value);
        writeFile(folder / startMap, text);
    };
}

void thousandMaps(const fs::path& folder) {
    const std::string map = readFile(folder / startMap);
    for (int i = 0; i < 1000; ++i)
        writeFile(folder / ("data/extra" + std::to_string(i) + ".map"), map);
}

// A FIFO named like a map, first in the cycle: reached by the fourth map change.
void fifoMap(const fs::path& folder) {
    mkfifo((folder / "data/aaa.map").c_str(), 0600);
}

void decorationsInBulk(const fs::path& folder) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "data/maps/rock.png " + std::to_string(i) + " " + std::to_string(i % 20) +
                " 5 1 1 0 GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA\n";
    writeFile(folder / "data/maps/tepeler.deco", text);
}

void endlessMaterialLibrary(const fs::path& folder) {
    std::string obj = readFile(folder / "data/vehicle.obj");
    const size_t at = obj.find("mtllib ");
    obj.replace(at, obj.find('\n', at) - at, "mtllib /dev/zero");
    writeFile(folder / "data/vehicle.obj", obj);
}

std::string lines(int count, size_t length) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(length, char('a' + i % 26)) + "\n";
    return text;
}

std::string hugeConfig() {
    std::string text = "scrw = 800\nscrh = 600\n";
    for (int i = 0; text.size() < (size_t(8) << 20); ++i)
        text += "key" + std::to_string(i) + " = value\n";
    return text;
}

// Writing in /proc fails even for root, so this folder cannot be written by anyone.
void unwritableScreenshots(const fs::path& folder) {
    fs::create_directory_symlink("/proc", folder / "screenshots");
}

// The game in English (language = en in its config.ini), its folder then spoiled by `spoil`.
std::function<void(const fs::path&)> inEnglishWith(const std::function<void(const fs::path&)>& spoil) {
    return [spoil](const fs::path& folder) {
        writing("config.ini", "scrw = 800\nscrh = 600\nfullscreen = 0\nlanguage = en\n")(folder);
        spoil(folder);
    };
}

// Every data file falls in one of three groups, spoiled together: the maps (without which the
// decorations are never read) and the sounds (whose failure ends the game) apart from the rest.
const std::set<std::string> looseFiles{".png", ".bmp", ".tga",    ".glf",  ".md2",
                                       ".obj", ".mtl", ".shader", ".part", "quotes.txt"};
const std::set<std::string> mapFiles{".map", ".deco"};
const std::set<std::string> soundFiles{".wav", ".ogg"};

std::vector<BadInput> matrix() {
    std::vector<BadInput> cases;
    const std::pair<std::string, Spoil> ways[] = {{"missing", removeFile},
                                                  {"empty", emptyFile},
                                                  {"cut in half", cutInHalf},
                                                  {"random bytes", randomFile}};
    for (const auto& [way, spoil] : ways) {
        cases.push_back({"images, font, models, materials and quotes " + way, everyFile(looseFiles, spoil),
                         Ending::Plays, "Unable to load", Action::PlayRound});
        cases.push_back({"maps and decorations " + way, everyFile(mapFiles, spoil), Ending::Plays, "",
                         Action::PlayRound});
        const bool mayStillDecode = way == "cut in half"; // the mixer may play what is left
        cases.push_back({"sounds " + way, everyFile(soundFiles, spoil),
                         mayStillDecode ? Ending::PlaysOrQuits : Ending::Quits, "SDL_mixer ERROR"});
    }
    cases.push_back({"no map at all", everyFile({".map"}, removeFile), Ending::Plays,
                     "No *.map files in data/ directory!", Action::PlayRound});
    const std::vector<BadInput> more = {
        {"config missing", noFile("config.ini"), Ending::Plays},
        {"config empty", writing("config.ini", ""), Ending::Plays},
        {"config binary", writing("config.ini", randomBytes(4096, "config")), Ending::Plays},
        {"config huge", writing("config.ini", hugeConfig()), Ending::Plays},
        {"config absurd window size", writing("config.ini", "scrw = -5\nscrh = 99999999\n"), Ending::Quits,
         "multitexturing not supported!"},
        {"config absurd game values",
         writing("config.ini", "scrw = 800\nscrh = 600\nfullscreen = 0\ncpu_players = 99\ncpu_skill = -7\n"
                               "start_health = -2147483648\nmax_health = 99999999999\n"),
         Ending::Plays, "cpu_players", Action::PlayRound},
        {"map heights not a number", startMapHeights("nan"), Ending::Plays, "", Action::PlayRound},
        {"map heights infinite", startMapHeights("inf"), Ending::Plays, "", Action::PlayRound},
        {"map heights huge", startMapHeights("1e38"), Ending::Plays, "", Action::PlayRound},
        {"map heights negative", startMapHeights("-1000000"), Ending::Plays, "", Action::PlayRound},
        {"a thousand maps", thousandMaps, Ending::Plays, "", Action::ChangeMaps},
        {"a map that is a FIFO", fifoMap, Ending::Plays, "", Action::ChangeMaps},
        {"decorations that never end", startMapWith("decorations", "/dev/zero"), Ending::Plays},
        {"twenty thousand decorations", decorationsInBulk, Ending::Plays},
        {"material library that never ends", endlessMaterialLibrary, Ending::Plays},
        {"quotes of 100000 lines", writing("data/quotes.txt", lines(100000, 20)), Ending::Plays, "",
         Action::PlayRound},
        {"quotes of 10000 characters a line", writing("data/quotes.txt", lines(50, 10000)), Ending::Plays, "",
         Action::PlayRound},
        {"English quotes of random bytes", inEnglishWith(writing("data/quotes_en.txt", randomBytes(4096, "quotes"))),
         Ending::Plays, "", Action::PlayRound},
        {"English quotes missing", inEnglishWith(noFile("data/quotes_en.txt")), Ending::Plays, "",
         Action::PlayRound},
        {"screenshot folder that cannot be written", unwritableScreenshots, Ending::Plays,
         "Screenshot not saved", Action::Screenshot},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

// --- Running one case.

// A fresh folder with config.ini and a full copy of data/, spoiled as the case says.
class GameFolder {
public:
    explicit GameFolder(const BadInput& input) {
        writeFile(dir.file("config.ini"), readFile(std::string(ZAPRA_SOURCE_DIR) + "/config.ini"));
        fs::copy(dataDir, dir.file("data"), fs::copy_options::recursive);
        input.spoil(dir.path());
    }
    const std::string& path() const { return dir.path(); }

private:
    TempDir dir;
};

bool reportsSanitizerFault(const std::string& text) {
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error:") != std::string::npos;
}

// A game of the matrix: a real slow machine may take long over anything, so only a game that
// does nothing for minutes counts as hung.
const int hangMs = 120000;

// The player's own folders, where a missing config.ini or an unwritable folder sends the game,
// stay inside the case's folder.
std::vector<std::string> environment(const PrivateDisplay& display, const GameFolder& folder) {
    return {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
            "XDG_CONFIG_HOME=" + folder.path() + "/home/config",
            "XDG_DATA_HOME=" + folder.path() + "/home/data"};
}

class Game {
public:
    // Starts the game and waits until it shows its frame rate (its data loaded and a second of
    // frames drawn) or ends. A busy X server now and then refuses the connection at start (the
    // game then ends with 255): it is started again then, three times in all.
    Game(const PrivateDisplay& display, const GameFolder& folder) : display(display) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            process = std::make_unique<ChildProcess>(program, std::vector<std::string>{}, folder.path(),
                                                     environment(display, folder));
            for (int waited = 0; waited < hangMs && window.empty() && code == -1000; waited += 200) {
                window = display.run("xdotool search --name '^FPS: [0-9]+$' 2>/dev/null | head -n 1");
                window = window.substr(0, window.find('\n'));
                code = process->waitForExit(200);
            }
            if (code != 255 || attempt == 2) return;
            code = -1000;
        }
    }
    bool shown() const { return !window.empty(); }
    bool running() { return code == -1000 && (code = process->waitForExit(0)) == -1000; }
    void keys(const std::string& names) const {
        display.run("xdotool key --delay 200 --window " + window + " " + names);
    }
    void closeWindow() const { display.run(closeWindowProgram + " " + window); }
    int waitForExit(int ms) { return code != -1000 ? code : (code = process->waitForExit(ms)); }
    // Standard output and error together, and standard error alone.
    std::string said() const { return process->standardOutput() + process->standardError(); }
    std::string errors() const { return process->standardError(); }

private:
    // A loaded X server may refuse a client's connection too: the command is run again then.
    void send(const std::string& command) const {
        for (int attempt = 0; attempt < 20 && display.run(command + " && echo sent").empty(); ++attempt)
            pause(500);
    }

    const PrivateDisplay& display;
    std::unique_ptr<ChildProcess> process;
    std::string window;
    int code = -1000;
};

void act(Game& game, Action action) {
    switch (action) {
    case Action::Look: // the frame rate in the caption already means a second of frames
        break;
    case Action::PlayRound:
        game.keys("Return"); // "Bombayla Zapra!"
        pause(1000);
        break;
    case Action::ChangeMaps:
        game.keys("Down Down Return Return Return Return Return"); // "Harita Degistir"
        pause(500);
        break;
    case Action::Screenshot:
        game.keys("F12");
        for (int waited = 0; waited < hangMs && game.said().find("Screenshot") == std::string::npos;
             waited += 200)
            pause(200);
        break;
    }
}

// What a game said and how it ended.
struct Ended {
    int code = -1000;    // -1000: still running when the time was up
    bool shown = false;  // it showed its frame rate in its window's caption
    bool played = false; // shown, took the action and was still running
    std::string said;    // standard output and standard error
    std::string errors;  // standard error alone
};

// Starts the game, acts once it is shown, and closes its window if it still runs.
Ended play(const PrivateDisplay& display, const GameFolder& folder, Action action) {
    Game game(display, folder);
    Ended ended;
    ended.shown = game.shown();
    if (ended.shown) {
        act(game, action);
        ended.played = game.running();
        if (ended.played) game.closeWindow();
    }
    ended.code = game.waitForExit(hangMs);
    ended.said = game.said();
    ended.errors = game.errors();
    return ended;
}

// What went wrong in a case, or "" when nothing did.
std::string verdict(const BadInput& input, const Ended& ended) {
    const std::string& said = ended.said;
    // The texture cache's many lines go to standard output; what matters is on standard error.
    const std::string& errors = ended.errors;
    const std::string tail =
        "standard error ends: " + (errors.size() > 800 ? errors.substr(errors.size() - 800) : errors);
    const std::string code = std::to_string(ended.code);
    if (ended.code == -1000)
        return std::string("hangs (no exit within the time") + (ended.shown ? "" : ", no window") + "); " +
               tail;
    if (reportsSanitizerFault(said)) return "a sanitizer report: " + tail;
    if (ended.code >= 128 && ended.code != 255)
        return "crashes with signal " + std::to_string(ended.code - 128) + ": " + tail;
    const bool quit = !ended.played && ended.code != 0;
    const bool mustSay = !input.says.empty() && !(input.ending == Ending::PlaysOrQuits && ended.played);
    if (mustSay && said.find(input.says) == std::string::npos)
        return "does not say \"" + input.says + "\": " + tail;
    switch (input.ending) {
    case Ending::Plays:
        if (!ended.played) return "does not play: exit code " + code + ": " + tail;
        if (ended.code != 0) return "ends with code " + code + " when its window is closed: " + tail;
        return "";
    case Ending::Quits:
        return quit ? "" : "does not end by itself with a non-zero code (" + code + ")";
    case Ending::PlaysOrQuits:
        if (ended.played && ended.code != 0)
            return "ends with code " + code + " when its window is closed: " + tail;
        return ended.played || quit ? "" : "neither plays nor quits (" + code + ")";
    }
    return "";
}

std::string run(const PrivateDisplay& display, const BadInput& input) {
    const GameFolder folder(input);
    return verdict(input, play(display, folder, input.action));
}

TEST(BadInputMatrix, EveryCaseEndsWithTheGamePlayingOnOrSayingWhyItStopped) {
    const std::vector<BadInput> cases = matrix();
    std::vector<std::string> problems(cases.size());
    std::mutex next;
    size_t nextCase = 0;
    auto worker = [&] {
        PrivateDisplay display;
        for (;;) {
            size_t index;
            {
                std::lock_guard<std::mutex> lock(next);
                if (nextCase == cases.size()) return;
                index = nextCase++;
            }
            problems[index] = display.ready() ? run(display, cases[index]) : "no virtual display";
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < gamesAtOnce; ++i)
        workers.emplace_back(worker);
    for (std::thread& w : workers)
        w.join();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(problems[i], "") << "with " << cases[i].name;
}

} // namespace
