#pragma once
// Where the program finds its data and its settings, and where it writes its own files. Started
// from its source folder, or from any folder with a data/ of its own, it keeps to the working
// directory as it always has; installed, it reads the installed data and keeps the player's
// settings and pictures in the XDG folders of the home directory.
#include <string>
#include <vector>

class Folders {
public:
    // The folders of this program: its executable's and the installed data folder
    // (<prefix>/share/zapra, fixed when it was built).
    static const Folders& program();
    Folders(const std::string& executableFolder, const std::string& installedDataFolder);

    // The folder whose data/ the game reads: the first of dataPlaces() whose data/ holds the
    // game's font, else the first that has a data/ folder at all; "" when none has.
    std::string dataRoot() const;
    // The folders looked in for data/, in order: the working directory ("."), the executable's
    // folder, ../share/zapra and ../share/games/zapra from it, and the installed data folder,
    // each with the words that say what it is.
    struct Place {
        std::string folder;
        const char* what;
    };
    std::vector<Place> dataPlaces() const;
    // What the program says when dataRoot() is "": that no data folder was found, and where it
    // was looked for (absolute paths, one a line).
    std::string noDataMessage() const;

    // config.ini in the working directory when there is one; otherwise
    // $XDG_CONFIG_HOME/zapra/config.ini (default ~/.config/zapra/config.ini), which is created
    // on first use as a copy of the config.ini beside the data (the defaults, with comments).
    // When it cannot be created the path is still returned (reading it then gives the defaults).
    std::string configFile() const;

    // Where the game writes a file or folder called `name` (screenshots, replays, the window
    // error file): `name` itself, under the working directory, when that is writable and is not
    // the installed data folder (or inside it); otherwise $XDG_DATA_HOME/zapra/name (default
    // ~/.local/share/zapra/name). Creates nothing: the writer makes the folders it needs.
    std::string outputPath(const std::string& name) const;

    // $XDG_DATA_HOME/zapra (default ~/.local/share/zapra): the player's own output folder.
    static std::string userDataFolder();
    const std::string& installedDataFolder() const { return installed; }

private:
    bool writesToWorkingDirectory() const;
    std::string besideExecutable(const char* relative) const; // a path from the executable's folder

    std::string executable;
    std::string installed;
};
