#pragma once
// Who drives the world: one way of playing (at this machine, a replay watched, a network duel,
// any later one such as an online room). It decides which inputs reach the world at which tick
// and runs the ticks a frame calls for; everything it applies goes through the Stage, so that it
// is shown (and recorded, where it records). It owns its own state (a duel, a replay's cursor,
// computer players, a recorder). It reads no keys and draws nothing: the game application hands
// it this machine's inputs, and it asks the game around it for the rest through PlayHost.
#include "game/net/RoomStatus.h"
#include "game/world/WorldInput.h"

#include <string>

class WorldDriver {
public:
    virtual ~WorldDriver() = default;

    // Starts its session, once, before the first frame: a fresh world (or the recording's) and
    // the map to play.
    virtual void begin() = 0;
    // An input made at this machine: a person's key or pad, a menu choice, one of the game's keys.
    virtual void feed(const WorldInput& input) = 0;
    // The map chosen at this machine (the text of the terrain's map file).
    virtual void feedMap(const std::string& mapText) = 0;
    // The frame's share of play: the frame clock calls for `ticksDue` ticks.
    virtual void runFrame(int ticksDue) = 0;
    // Before the program ends: say goodbye to whoever is on the other side.
    virtual void close() {}

    // False when no person plays here (a replay): keys and pads then leave play alone.
    virtual bool takesPlayers() const { return true; }
    // The player that a pad seated for `player` plays here (in a duel, this machine's side).
    virtual int playerOfPad(int player) const { return player; }
    // False when play goes on behind the open menu (a duel): a key pressed there is not play's.
    virtual bool menuPauses() const { return true; }
    // True when its sessions play config.ini's rules (play here): a setting changed in the menu
    // then takes a fresh session to play. A duel plays the host's, a replay its recording's.
    virtual bool followsSettings() const { return false; }
    // True while it plays in an online room (or is asking the relay for one), with what the
    // player is shown of the room.
    virtual bool onlineRoom(RoomStatus&) const { return false; }
    // True while it plays a duel with config.ini's peer over UDP, or waits for one.
    virtual bool networkDuel() const { return false; }
};
