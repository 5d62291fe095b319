#include "game/play/NetworkPlay.h"

#include "game/Settings.h"

#include "game/play/PlayHost.h"
#include "game/play/Stage.h"
#include "game/show/Announcer.h"

#include <chrono>

NetworkPlay::NetworkPlay(Stage& stage, PlayHost& host, std::unique_ptr<NetDuel> duel)
    : stage(stage), host(host), duel(std::move(duel)) {}

std::unique_ptr<NetDuel> NetworkPlay::openDuel(std::string& error) {
    const Settings& settings = Settings::instance();
    // The computer, when asked for, plays this machine's player.
    const int computerSkill = settings.cpu_players > 0 ? settings.cpu_skill : 0;
    auto duel = std::make_unique<NetDuel>(settings.network, settings.network_delay_ms, computerSkill);
    if (!duel->open(settings.host, settings.send_port, settings.recv_port, error)) return nullptr;
    return duel;
}

void NetworkPlay::begin() {
    stage.startSessionHere(recorder, seats);
    std::string mapText;
    if (host.mapText(mapText)) applyMap(mapText);
}

void NetworkPlay::feed(const WorldInput& input) {
    duel->submit(input);
}

void NetworkPlay::feedMap(const std::string& mapText) {
    duel->submitMap(mapText);
}

void NetworkPlay::runFrame(int ticksDue) {
    duel->frame(networkClock(), ticksDue, *this);
}

// Both machines seat the computer players of both sides alike (in player order), so that each
// runs every computer's play from the same world and no computer key needs sending.
void NetworkPlay::startDuel(uint64_t seed, const WorldRules& rules) {
    stage.startSession(seed, rules);
    seats.clear();
    for (int p = 0; p < 2; ++p)
        if (duel->computerSkill(p) > 0) seats.seatPlayer(p, duel->computerSkill(p));
}

void NetworkPlay::applyInput(const WorldInput& input) {
    stage.apply(input);
}

void NetworkPlay::applyMap(const std::string& mapText) {
    stage.applyMap(mapText);
}

void NetworkPlay::runTick() {
    seats.play(stage.world(), [this](const WorldInput& input) { applyInput(input); });
    stage.tick();
}

const World& NetworkPlay::playedWorld() const {
    return stage.world();
}

std::string NetworkPlay::currentMapText() {
    std::string mapText;
    host.mapText(mapText);
    return mapText;
}

void NetworkPlay::nextMapRequested() {
    host.nextMap();
}

void NetworkPlay::duelNotice(TextId notice, bool backToMenu) {
    host.notice(notice, backToMenu);
}

void NetworkPlay::portNotice(TextId notice, int port, int otherPort) {
    Announcer& announcer = stage.announcer();
    announcer.announce(announcer.text(notice), port, otherPort);
}

double NetworkPlay::networkClock() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
