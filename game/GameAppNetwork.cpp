// The game application in network play: it opens the duel that config.ini asks for and is the
// duel's view of the game (its world, its map, its message bar).
#include "game/GameApp.h"

#include "game/Settings.h"
#include "game/gui/Gui.h"
#include "game/world/Terrain.h"

#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"

#include <chrono>
#include <cstdio>

void GameApp::openDuel() {
    const Settings& settings = Settings::instance();
    if (settings.network < 0) return;
    // The computer, when asked for, plays this machine's player.
    const int computerSkill = settings.cpu_players > 0 ? settings.cpu_skill : 0;
    duel = std::make_unique<NetDuel>(settings.network, settings.network_delay_ms, computerSkill);
    std::string error;
    if (!duel->open(settings.host, settings.send_port, settings.recv_port, error)) {
        std::fprintf(stderr, "network: %s; playing on this keyboard\n", error.c_str());
        announce(text(TextId::NetworkFailed), error.c_str());
        duel.reset();
        return;
    }
}

// Both machines seat the computer players of both sides alike (in player order), so that each
// runs every computer's play from the same world and no computer key needs sending.
void GameApp::startDuel(uint64_t seed, const WorldRules& rules) {
    beginSession(seed, rules);
    computers.clear();
    for (int p = 0; p < 2; ++p)
        if (duel->computerSkill(p) > 0) seatComputer(p, duel->computerSkill(p));
}

std::string GameApp::currentMapText() {
    std::string mapText;
    DataFile::read(FileLookup::pathToOpen(terrain->currentMapPath()).c_str(), DataFile::textLimit, mapText);
    return mapText;
}

void GameApp::duelNotice(TextId notice, bool backToMenu) {
    announce("%s", text(notice));
    if (backToMenu && !gui->getMainMenu()->visible) toggleMainMenu();
}

void GameApp::portNotice(TextId notice, int port, int otherPort) {
    announce(text(notice), port, otherPort);
}

double GameApp::networkClock() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
