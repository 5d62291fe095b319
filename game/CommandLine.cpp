/*
 * Turns the program's arguments into flags, a replay path or a mistake text, and builds the help
 * and version texts. The constructor only records what was asked; acting on it is left to the
 * caller. Rules that involve two options are checked after the whole line is read.
 */
#include "game/CommandLine.h"

#include "game/Folders.h"

// Options are read in order; the first mistake ends the reading.
CommandLine::CommandLine(int argc, const char* const* argv) {
    // Starts at 1 because argv[0] is the program's name. "--replay" also consumes the argument
    // after it, whatever that looks like, and a repeated "--replay" keeps the last file. Help and
    // version do not stop the reading, so a mistake after them is still recorded.
    for (int at = 1; at < argc && isValid(); ++at) {
        const std::string option = argv[at];
        if (option == "-h" || option == "--help")
            help = true;
        else if (option == "--version")
            version = true;
        else if (option == "--replay" && at + 1 < argc)
            replay = argv[++at];
        else if (option == "--replay")
            mistake = "--replay needs a file";
        else if (option == "--check")
            check = true;
        else if (option == "--verbose")
            verbose = true;
        else
            mistake = (option[0] == '-' ? "unknown option: " : "unexpected argument: ") + option;
    }
    // Tested after the loop so that "--check --replay FILE" works as well as the other order. An
    // empty file name counts as none here.
    if (isValid() && check && replay.empty()) mistake = "--check needs --replay FILE";
}

// The text is joined at run time because the installed data folder comes from Folders. The literal
// before it ends with two spaces to indent that path like the lines above.
std::string CommandLine::usage() {
    return std::string("Usage: zapra [OPTION]\n"
                       "A two-player artillery duel for one shared keyboard.\n"
                       "\n"
                       "  -h, --help              show this help and exit\n"
                       "      --version           show the version and exit\n"
                       "      --replay FILE       watch a recorded round (Escape leaves)\n"
                       "      --replay FILE --check\n"
                       "                          play it without a window; print winner, ticks\n"
                       "                          and state hash (exit 1 when they are not the\n"
                       "                          recorded ones, 2 for a bad file)\n"
                       "      --verbose           also print every texture cache lookup\n"
                       "\n"
                       "Settings: config.ini in the working directory, otherwise\n"
                       "  $XDG_CONFIG_HOME/zapra/config.ini (created on first run).\n"
                       "Data: data/ in the working directory, beside the program, in\n"
                       "  ../share/zapra or ../share/games/zapra from the program's folder, or in\n  ") +
           Folders::program().installedDataFolder() +
           ".\n"
           "Screenshots (F12) and replays (record_replays = 1): screenshots/ and replays/\n"
           "  in the working directory, or in $XDG_DATA_HOME/zapra/ when the working\n"
           "  directory cannot be written.\n";
}

// ZAPRA_VERSION must be a macro holding a string literal, since it is joined to its neighbours at
// compile time.
std::string CommandLine::versionText() {
    return "zapra " ZAPRA_VERSION "\n"
           "Copyright (C) 2026 Zapra ekibi; MIT licence.\n"
           "The font is rendered from DejaVu Sans (Bitstream Vera licence).\n";
}
