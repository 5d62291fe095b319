#pragma once
// The program's options. Without any the game starts; --help and --version print and end the
// program; anything else is a mistake, reported with the usage.
#include <string>

class CommandLine {
public:
    CommandLine(int argc, const char* const* argv);

    bool isValid() const { return mistake.empty(); }
    const std::string& error() const { return mistake; } // what was wrong; "" when valid
    bool wantsHelp() const { return help; }
    bool wantsVersion() const { return version; }

    static std::string usage();       // the text of --help
    static std::string versionText(); // "zapra <version>" and the licence line

private:
    bool help = false;
    bool version = false;
    std::string mistake;
};
