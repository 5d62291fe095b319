#pragma once
// Which keyboard key is which player's which key: config.ini's keys_blue and keys_red, or today's
// keys (blue a, d, w, s and space; red the arrow keys and p). The one table the keyboard and the
// computer players read; the world, replays and the network then see only players' keys.
#include "game/world/WorldInput.h"

#include <SDL.h>
#include <string>

class KeyBindings {
public:
    KeyBindings(); // today's keys

    // The keys in force: today's until the game has read config.ini's (see read()).
    static KeyBindings& instance();

    // Takes each player's keys from a text of five key names, separated by blanks, in PlayerKey
    // order (walk left, walk right, aim up, aim down, fire), spelt as SDL_GetKeyName spells them
    // ("a", "space", "left", "right shift", "[+]"; any letter case). SDL knows its key names
    // only once its video has started. An empty text keeps today's keys quietly. A text that
    // does not name five keys, names one twice, names one of `reserved` (count of them: the game's
    // own keys) or one of the other player's keys gives a one-line warning on standard error,
    // naming `path`, the key and the problem, and that player gets today's keys.
    void read(const char* blueText, const char* redText, const char* path, const SDLKey* reserved,
              int reservedCount);

    // Player 0 (blue) or 1 (red)'s key for `key`; SDLK_UNKNOWN for keys a keyboard lacks (Jump).
    SDLKey keyOf(int player, PlayerKey key) const;
    // Which player's which key sym is; false for keys that are no player's.
    bool playerKeyOf(SDLKey sym, int& player, PlayerKey& key) const;
    // The player's keys as the how-to-play panel lists them: aim up, aim down, walk left, walk
    // right, then fire ("w, s, a, d + space"); `arrowKeys` stands for the four arrows in those
    // places ("ok tuslari + p").
    std::string describe(int player, const char* arrowKeys) const;
    // The five names as config.ini spells them ("a d w s space").
    std::string spelling(int player) const;
    bool areTodays(int player) const; // the player plays with today's keys

    // The key SDL spells `name` (any letter case); SDLK_UNKNOWN when there is none.
    static SDLKey keyNamed(const std::string& name);

private:
    using PlayerKeys = SDLKey[keyboardKeyCount];
    // The keys a text names, into out; false with the reason (a warning's last words).
    static bool parse(const char* text, PlayerKeys& out, std::string& reason);
    // The first of the player's keys that another function uses: "" when none.
    std::string clash(int player, const SDLKey* reserved, int reservedCount) const;
    void useToday(int player);

    SDLKey keys[2][keyboardKeyCount];
};
