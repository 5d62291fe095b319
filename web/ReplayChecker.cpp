// `node zapra-check.js FILE`: the browser build's world checks a replay as `zapra --replay FILE
// --check` does, printing the same lines, so that the two builds can be compared (web/check.sh).
#include "game/replay/ReplayCheck.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zapra-check REPLAY\n", stderr);
        return 2;
    }
    return checkReplayFile(argv[1]);
}
