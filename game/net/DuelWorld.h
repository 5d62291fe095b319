#pragma once
// What a network duel drives: the game's world, through the same path as the game's own inputs
// (so that they are recorded for the replay and their events shown), and the few things the
// duel shows the player. The network duel's driver (game/play/NetworkPlay) implements it; tests
// implement it over a bare World.
#include "game/Texts.h"
#include "game/world/World.h"

#include <string>

class DuelWorld {
public:
    virtual ~DuelWorld() = default;

    // A fresh world for the duel, the same on both machines.
    virtual void startDuel(uint64_t seed, const WorldRules& rules) = 0;
    virtual void applyInput(const WorldInput& input) = 0;
    virtual void applyMap(const std::string& mapText) = 0;
    // One tick of the world, its events shown; unseen (a spectator's catching up), only followed.
    virtual void runTick(bool shown) = 0;
    virtual const World& playedWorld() const = 0;

    // Blue's side: the text of the map this machine shows, played when a duel starts.
    virtual std::string currentMapText() = 0;
    // Blue's side: red chose the next map from its menu; take it as if chosen here.
    virtual void nextMapRequested() = 0;
    // A line for the message bar, in the game's language; backToMenu when the duel has ended.
    virtual void duelNotice(TextId text, bool backToMenu) = 0;
    // A line about config.ini's ports for the message bar: `text` holds up to two %d, given
    // port and otherPort in that order.
    virtual void portNotice(TextId text, int port, int otherPort) = 0;
    // A line about the online room for the message bar: `text` holds one %s, given the room's code;
    // backToMenu when the duel has ended.
    virtual void roomNotice(TextId text, const char* code, bool backToMenu) = 0;
};
