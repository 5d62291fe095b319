#pragma once
// A side of a network duel with no window and no sound: a bare World driven by the duel, keeping
// what a test or a benchmark wants to look at (the hash after every tick, the shots, the notices).
#include "game/net/DuelWorld.h"

#include <string>
#include <vector>

class HeadlessDuelWorld : public DuelWorld {
public:
    World bare;
    std::string mapText;              // the map this side shows (blue's is played)
    std::vector<std::string> notices; // the message bar's lines (Turkish), in order
    bool backAtMenu = false;          // a notice ended the duel
    int mapRequests = 0;
    int inputsApplied = 0;
    int shotsFired[2] = {};
    int specialsFired = 0;        // of those shots, specials
    std::vector<uint64_t> hashes; // the world's hash after each tick

    void startDuel(uint64_t seed, const WorldRules& rules) override;
    void applyInput(const WorldInput& input) override;
    void applyMap(const std::string& text) override;
    void runTick(bool shown) override; // shown or not alike
    const World& playedWorld() const override { return bare; }
    std::string currentMapText() override { return mapText; }
    void nextMapRequested() override { ++mapRequests; }
    void duelNotice(TextId text, bool backToMenu) override;
    void portNotice(TextId text, int port, int otherPort) override;
    void roomNotice(TextId text, const char* code, bool backToMenu) override;
    bool noticed(const std::string& text) const;

private:
    void countEvents();
};
