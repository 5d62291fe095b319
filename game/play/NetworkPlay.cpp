/*
 * Passes play between this machine and a NetDuel, which decides when a person's input counts. A
 * local input goes to the duel and changes nothing here; runFrame() then lets the duel call back
 * through the DuelWorld methods, which change the world through the Stage, so a duel is recorded
 * and shown by the same path as local play. The two openers are static because the driver is built
 * around the duel they return, and they give null when none can be had. The duel's notices end on
 * the message bar and may also open the menu or end this way of playing.
 */
#include "game/play/NetworkPlay.h"

#include "game/BrowserPage.h"
#include "game/Settings.h"
#include "game/net/RelayLink.h"

#include "game/play/PlayHost.h"
#include "game/play/Stage.h"
#include "game/show/Announcer.h"

#include <chrono>

NetworkPlay::NetworkPlay(Stage& stage, PlayHost& host, std::unique_ptr<NetDuel> duel)
    : stage(stage), host(host), duel(std::move(duel)) {}

std::unique_ptr<NetDuel> NetworkPlay::openDuel(std::string& error, TextId& notice) {
    const Settings& settings = Settings::instance();
    // The computer, when asked for, plays this machine's player.
    const int computerSkill = settings.cpu_players > 0 ? settings.cpu_skill : 0;
    auto duel = std::make_unique<NetDuel>(settings.network, settings.network_delay_ms, computerSkill);
    if (duel->open(settings.host, settings.send_port, settings.recv_port, error)) return duel;
    notice = duel->openFailure();
    return nullptr;
}

std::unique_ptr<NetDuel> NetworkPlay::openRoom(int mode, const char* code, std::string& error) {
    const Settings& settings = Settings::instance();
    RelayUrl url;
    // One byte longer than a code, for the terminator. Hosting skips the check below and passes
    // this on still zeroed.
    char room[RelayFrame::codeLength + 1] = {};
    if (!RelayUrl::parse(settings.relay, url, error)) return nullptr;
    if (mode != 0 && !RelayFrame::normalizeCode(code, room)) {
        error = std::string("a room code is 6 of ") + RelayFrame::codeAlphabet;
        return nullptr;
    }
    // Both tables are indexed by mode, which must therefore be 0, 1 or 2: mode 1 gives Mode::Join
    // and side 1.
    const RelayLink::Mode modes[3] = {RelayLink::Mode::Host, RelayLink::Mode::Join, RelayLink::Mode::Watch};
    const int sides[3] = {0, 1, NetDuel::spectator};
    const int computerSkill = settings.cpu_players > 0 ? settings.cpu_skill : 0;
    auto duel = std::make_unique<NetDuel>(sides[mode], settings.network_delay_ms, computerSkill);
    // The duel has to exist before its link, which takes the duel's gatherSeconds().
    duel->openOn(std::make_unique<RelayLink>(&RelayTransport::create, url, modes[mode], room, networkClock(),
                                             duel->gatherSeconds()));
    return duel;
}

void NetworkPlay::begin() {
    // This session only fills the wait. The recorder set here stays with the Stage, so the
    // startSession() in startDuel() restarts it for the duel.
    stage.startSessionHere(recorder, seats);
    std::string mapText;
    if (host.mapText(mapText)) stage.applyMap(mapText); // the map this machine already shows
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

// Blue's map is played on both machines: the other side shows it too, not only its ground.
void NetworkPlay::applyMap(const std::string& mapText) {
    stage.applyMap(mapText);
    // Side 0 is skipped because the map came from there and is already shown.
    if (duel->side() != 0) host.showMap(mapText);
}

void NetworkPlay::runTick(bool shown) {
    // These keys bypass submit() and go in before the tick, so they are recorded under the tick
    // that is about to run.
    seats.play(stage.world(), [this](const WorldInput& input) { applyInput(input); });
    if (shown)
        stage.tick();
    else
        stage.tickUnseen();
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
    // A duel that awaits another link keeps this driver alive to wait for it; otherwise play
    // returns to this keyboard.
    if (backToMenu && !duel->awaitsAnother()) host.playHere();
}

void NetworkPlay::portNotice(TextId notice, int port, int otherPort) {
    Announcer& announcer = stage.announcer();
    announcer.announce(announcer.text(notice), port, otherPort);
}

void NetworkPlay::roomNotice(TextId notice, const char* code, bool backToMenu) {
    Announcer& announcer = stage.announcer();
    announcer.announce(announcer.text(notice), code);
    if (notice == TextId::OnlineRoomCode) BrowserPage::offerRoomLink(Settings::instance().relay, code);
    if (backToMenu) host.openMenu();
}

double NetworkPlay::networkClock() {
    // Set by the first call, so times count from there. A steady clock does not jump when the
    // system's time is changed, which would upset the timeouts.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
