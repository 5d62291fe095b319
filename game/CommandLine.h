#pragma once
// The program's options. Without any the game starts; --help and --version print and end the
// program; --replay FILE shows a replay, with --check plays it without a window; --verbose prints
// the texture cache's lines as well; anything else is a mistake, reported with the usage.
#include <string>

class CommandLine {
public:
    CommandLine(int argc, const char* const* argv);

    bool isValid() const { return mistake.empty(); }
    const std::string& error() const { return mistake; } // what was wrong; "" when valid
    bool wantsHelp() const { return help; }
    bool wantsVersion() const { return version; }
    const std::string& replayPath() const { return replay; } // "" without --replay
    bool wantsCheck() const { return check; }                // --check (with --replay)
    bool wantsVerbose() const { return verbose; }            // --verbose: the texture cache's lines too

    static std::string usage();       // the text of --help
    static std::string versionText(); // "zapra <version>" and the licence line

private:
    bool help = false;
    bool version = false;
    std::string replay;
    bool check = false;
    bool verbose = false;
    std::string mistake;
};
