#pragma once
// The gamepads SDL's joystick API sees, opened for the players config.ini seats on them. SDL 1.2
// finds pads only when its joystick subsystem starts, so the game restarts it to look for pads
// plugged in since. A pad pulled out simply falls silent: SDL reads nothing more from it.
#include <SDL.h>
#include <string>

class PadDevices {
public:
    static constexpr int maxStateEvents = 5; // the stick's two axes, the d-pad and two buttons

    PadDevices() = default;
    PadDevices(const PadDevices&) = delete;
    PadDevices& operator=(const PadDevices&) = delete;
    ~PadDevices() { close(); }

    // (Re)starts SDL's joystick subsystem and opens the pads at these joystick indices (-1 for
    // none; an index SDL does not have stays unopened). Says on standard output which pad plays
    // which player whenever that changes. Harmless when SDL has no joystick support.
    void open(int bluePad, int redPad);
    // Closes the pads and stops the subsystem; harmless twice and after SDL_Quit.
    void close();
    // The events that bring a PadTranslator to player p's pad as it is now: its stick (axes 0
    // and 1), d-pad (hat 0), fire and jump buttons; a pad that is not there at rest. Written to
    // out; returns how many (0 when no pad is seated for the player).
    int stateEvents(int player, SDL_Event out[maxStateEvents]) const;

private:
    void tellSeat(int player, const std::string& name) const;

    int indices[2] = {-1, -1};
    SDL_Joystick* joysticks[2] = {};
    std::string names[2]; // of the pads open for each player, "" for none
};
