#pragma once
// The network duel (config.ini network): this machine plays one side of a lockstep NetDuel and
// is the duel's view of the game (DuelWorld). Its own inputs go to the duel, which applies both
// sides' at their tick on both machines; the computer players of both sides run alike on both,
// so their keys apply at once and are never sent. Until a duel starts, the world waits as local
// play would (same seed rules, this machine's map). Recorded like local play.
//
// The duel owns the link: UDP to config.ini's peer, or an online room through a relay. When the
// other side leaves a room, this machine stays in it and waits at its menu for the seat to be
// taken again; when the room itself is lost (or cannot be had) play goes back to this keyboard.
#include "game/net/DuelWorld.h"
#include "game/net/NetDuel.h"
#include "game/play/ComputerSeats.h"
#include "game/play/WorldDriver.h"
#include "game/replay/ReplayRecorder.h"

#include <memory>

class PlayHost;
class Stage;

class NetworkPlay : public WorldDriver, private DuelWorld {
public:
    // Plays through `duel` (opened, or not yet: it then only waits).
    NetworkPlay(Stage& stage, PlayHost& host, std::unique_ptr<NetDuel> duel);
    // The duel config.ini asks for, opened; null when it cannot open, with the reason (a line for
    // standard error) and the message bar's notice (NetLink::openFailure).
    static std::unique_ptr<NetDuel> openDuel(std::string& error, TextId& notice);
    // An online room through config.ini's relay: mode 0 hosts, 1 joins, 2 watches the room `code`
    // (what a player typed); connecting goes on in the frames to come. Null with the reason when
    // the code or relay is not usable.
    static std::unique_ptr<NetDuel> openRoom(int mode, const char* code, std::string& error);

    void begin() override;
    void feed(const WorldInput& input) override; // to the duel, for its tick on both machines
    void feedMap(const std::string& mapText) override;
    void runFrame(int ticksDue) override; // the ticks whose inputs both sides sent
    void close() override { duel->close(); }
    int playerOfPad(int) const override { return duel->side(); } // every pad here plays this side
    bool menuPauses() const override { return false; }
    bool onlineRoom(RoomStatus& status) const override { return duel->room(status); }
    bool networkDuel() const override { return duel->awaitsAnother(); } // only UDP duels await another link

    static double networkClock(); // seconds, for the duel's timeouts

private:
    // DuelWorld: what the duel drives.
    void startDuel(uint64_t seed, const WorldRules& rules) override;
    void applyInput(const WorldInput& input) override;
    void applyMap(const std::string& mapText) override;
    void runTick(bool shown) override;
    const World& playedWorld() const override;
    std::string currentMapText() override;
    void nextMapRequested() override;
    void duelNotice(TextId notice, bool backToMenu) override;
    void portNotice(TextId notice, int port, int otherPort) override;
    void roomNotice(TextId notice, const char* code, bool backToMenu) override;

    Stage& stage;
    PlayHost& host;
    std::unique_ptr<NetDuel> duel;
    ReplayRecorder recorder;
    ComputerSeats seats;
};
