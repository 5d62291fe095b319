#include "game/CommandLine.h"

#include "game/Folders.h"

// Options are read in order; the first mistake ends the reading.
CommandLine::CommandLine(int argc, const char* const* argv) {
    for (int at = 1; at < argc && isValid(); ++at) {
        const std::string option = argv[at];
        if (option == "-h" || option == "--help")
            help = true;
        else if (option == "--version")
            version = true;
        else
            mistake = (option[0] == '-' ? "unknown option: " : "unexpected argument: ") + option;
    }
}

std::string CommandLine::usage() {
    return std::string("Usage: zapra [OPTION]\n"
                       "A two-player artillery duel for one shared keyboard.\n"
                       "\n"
                       "  -h, --help     show this help and exit\n"
                       "      --version  show the version and exit\n"
                       "\n"
                       "Settings: config.ini in the working directory, otherwise\n"
                       "  $XDG_CONFIG_HOME/zapra/config.ini (created on first run).\n"
                       "Data: data/ in the working directory, beside the program, or in\n  ") +
           Folders::program().installedDataFolder() +
           ".\n"
           "Screenshots (F12): screenshots/ in the working directory, or in\n"
           "  $XDG_DATA_HOME/zapra/ when the working directory cannot be written.\n";
}

std::string CommandLine::versionText() {
    return "zapra " ZAPRA_VERSION "\n"
           "Copyright (C) 2026 Zapra ekibi; MIT licence.\n"
           "The font is rendered from DejaVu Sans (Bitstream Vera licence).\n";
}
