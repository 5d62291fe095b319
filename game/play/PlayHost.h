#pragma once
// What a way of playing (WorldDriver) may ask of the game around it: the maps this machine
// shows, the menu, and a line on the message bar. The game application implements it.
#include "game/Texts.h"

#include <string>

class PlayHost {
public:
    virtual ~PlayHost() = default;

    // The text of the map this machine shows; false when its file cannot be read.
    virtual bool mapText(std::string& text) const = 0;
    // Shows a map played from elsewhere (a recording's) on the terrain, and names it.
    virtual void showMap(const std::string& mapText) = 0;
    // The next map of this machine's list, shown and fed back to the driver (WorldDriver::feedMap).
    virtual void nextMap() = 0;
    // A line for the message bar, in the game's language; backToMenu opens the menu if it is closed.
    virtual void notice(TextId text, bool backToMenu) = 0;
    virtual void openMenu() = 0; // when it is closed
    virtual void closeMenu() = 0;
    // Ends this way of playing once the frame is over: play goes on at this keyboard, from a
    // fresh session (an online room's duel is over).
    virtual void playHere() = 0;
};
