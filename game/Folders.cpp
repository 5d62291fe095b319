#include "game/Folders.h"

#include "engine/resources/FileLookup.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const dataMarker = "data/font.glf"; // the game cannot draw its menu without it

std::string executableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    path[length] = '\0';
    return fs::path(path).parent_path().string();
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// An XDG base folder: the variable when it holds an absolute path (a relative one is to be
// ignored), otherwise the home folder's default.
std::string xdgFolder(const char* variable, const char* homeDefault) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return homeFolder() + "/" + homeDefault;
}

// True when `folder` is `ancestor` or lies inside it, as the file system resolves both.
bool isWithin(const fs::path& folder, const fs::path& ancestor) {
    std::error_code failure;
    const fs::path inner = fs::canonical(folder, failure);
    if (failure) return false;
    const fs::path outer = fs::canonical(ancestor, failure);
    if (failure) return false;
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Copies `defaults` to `path`, making its folder; says why on failure.
void createConfigFile(const std::string& defaults, const std::string& path) {
    std::error_code failure;
    fs::create_directories(fs::path(path).parent_path(), failure);
    if (!failure) fs::copy_file(defaults, path, failure);
    if (failure)
        std::fprintf(stderr, "Cannot create %s (%s); using the default settings\n", path.c_str(),
                     failure.message().c_str());
}

} // namespace

const Folders& Folders::program() {
    static const Folders folders(executableFolder(), ZAPRA_INSTALLED_DATA);
    return folders;
}

Folders::Folders(const std::string& executableFolder, const std::string& installedDataFolder)
    : executable(executableFolder), installed(installedDataFolder) {}

// An installation moved elsewhere (cmake --install --prefix DIR) keeps its data beside its
// program's folder, bin/ or, as Debian puts games, games/: looked for before the built-in path.
std::vector<Folders::Place> Folders::dataPlaces() const {
    std::vector<Place> places{{".", "the working directory"}};
    if (!executable.empty()) {
        places.push_back({executable, "beside the program"});
        for (const char* share : {"../share/zapra", "../share/games/zapra"})
            places.push_back({besideExecutable(share), "the program's installation"});
    }
    if (!installed.empty()) places.push_back({installed, "the installed data"});
    return places;
}

// A data/ without the font still beats none: the game then names each file it misses.
std::string Folders::dataRoot() const {
    const std::vector<Place> places = dataPlaces();
    for (const Place& place : places)
        if (!FileLookup::findUnder(place.folder, dataMarker).empty()) return place.folder;
    std::error_code failure;
    for (const Place& place : places)
        if (fs::is_directory(place.folder + "/data", failure)) return place.folder;
    return "";
}

std::string Folders::noDataMessage() const {
    std::string message = "zapra: no data folder found; looked for data/ in:\n";
    for (const Place& place : dataPlaces()) {
        std::error_code failure;
        const fs::path folder = fs::weakly_canonical(place.folder, failure);
        message += "  " + (failure ? place.folder : folder.string()) + " (" + place.what + ")\n";
    }
    return message +
           "Start it from a folder that holds the game's data/ (a copy or a link), or install it.\n";
}

std::string Folders::besideExecutable(const char* relative) const {
    return (fs::path(executable) / relative).lexically_normal().string();
}

std::string Folders::configFile() const {
    std::error_code failure;
    if (fs::is_regular_file("config.ini", failure)) return "config.ini";
    const std::string path = xdgFolder("XDG_CONFIG_HOME", ".config") + "/zapra/config.ini";
    if (fs::exists(path, failure)) return path;
    const std::string root = dataRoot();
    const std::string defaults = root.empty() ? "" : FileLookup::findUnder(root, "config.ini");
    if (!defaults.empty()) createConfigFile(defaults, path); // none: a missing file's defaults apply
    return path;
}

std::string Folders::outputPath(const std::string& name) const {
    return writesToWorkingDirectory() ? name : userDataFolder() + "/" + name;
}

bool Folders::writesToWorkingDirectory() const {
    return access(".", W_OK) == 0 && !isWithin(".", installed);
}

std::string Folders::userDataFolder() {
    return xdgFolder("XDG_DATA_HOME", ".local/share") + "/zapra";
}
