/*
 * Holds the five keys of each of the two players, and turns the settings' text into those keys and
 * back into names. Reading starts from built-in defaults, replaces a player's row only by a line
 * that parses completely, then checks it against the game's reserved keys and the other player's
 * row. A line that fails puts that player back on the defaults and is reported on stderr. Lookups
 * then go both ways, from player and action to key and from a pressed key to player and action.
 */
#include "game/KeyBindings.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <vector>

namespace {

// Columns are indexed by PlayerKey: walk left, walk right, aim up, aim down, fire. The two rows
// must share no key, since read falls back on them to settle a clash.
const SDLKey todaysKeys[2][keyboardKeyCount] = {
    {SDLK_a, SDLK_d, SDLK_w, SDLK_s, SDLK_SPACE},
    {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_p},
};
const char* const settingNames[2] = {"keys_blue", "keys_red"};
const char* const playerNames[2] = {"blue", "red"};

// The blank-separated words of a text.
std::vector<std::string> wordsOf(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text;; ++c) {
        // The terminating zero counts as a separator too, so the last word is stored before the
        // return.
        if (*c && *c != ' ' && *c != '\t') {
            word += *c;
            continue;
        }
        if (!word.empty()) words.push_back(word);
        word.clear();
        if (!*c) return words;
    }
}

} // namespace

KeyBindings::KeyBindings() {
    useToday(0);
    useToday(1);
}

KeyBindings& KeyBindings::instance() {
    static KeyBindings inForce;
    return inForce;
}

void KeyBindings::useToday(int player) {
    std::copy_n(todaysKeys[player], keyboardKeyCount, keys[player]);
}

void KeyBindings::read(const char* blueText, const char* redText, const char* path, const SDLKey* reserved,
                       int reservedCount) {
    const char* const texts[2] = {blueText, redText};
    bool own[2] = {};
    // Restores the defaults before printing, so that spelling names the keys now in force.
    auto refuse = [&](int p, const std::string& reason) {
        useToday(p);
        own[p] = false;
        std::fprintf(stderr, "%s: %s = %s: %s; using %s\n", path, settingNames[p], texts[p], reason.c_str(),
                     spelling(p).c_str());
    };
    *this = KeyBindings();
    for (int p = 0; p < 2; ++p) {
        if (!texts[p][0]) continue;
        PlayerKeys parsed;
        std::string reason;
        if (!parse(texts[p], parsed, reason)) {
            refuse(p, reason);
            continue;
        }
        // Copied in before the check because clash looks at keys[p], not at the parsed row.
        std::copy_n(parsed, keyboardKeyCount, keys[p]);
        own[p] = true;
        const std::string taken = clash(p, reserved, reservedCount);
        if (!taken.empty()) refuse(p, taken + " is one of the game's own keys");
    }
    // A key both players name: red's line gives way first, then blue's if red's own keys clash.
    for (int p : {1, 0}) {
        // A player on the defaults has nothing to fall back to, so the other one gives way. If
        // both lines name "left", red returns to the arrows; blue's "left" then clashes with those
        // and blue returns to its defaults too.
        if (!own[p]) continue;
        const int other = 1 - p;
        const std::string taken = clash(p, keys[other], keyboardKeyCount);
        if (!taken.empty()) refuse(p, taken + " is " + playerNames[other] + "'s key");
    }
}

// On failure out may be partly filled, so the caller passes a scratch row.
bool KeyBindings::parse(const char* text, PlayerKeys& out, std::string& reason) {
    const std::vector<std::string> words = wordsOf(text);
    int count = 0;
    for (size_t w = 0; w < words.size(); ++w, ++count) {
        // Some names are two words ("left shift", "page up"): the longer name wins.
        SDLKey key = w + 1 < words.size() ? keyNamed(words[w] + " " + words[w + 1]) : SDLK_UNKNOWN;
        if (key != SDLK_UNKNOWN)
            ++w;
        else
            key = keyNamed(words[w]);
        if (key == SDLK_UNKNOWN) {
            reason = words[w] + " is not a key name";
            return false;
        }
        // Keys past the fifth are counted for the message but not stored, which keeps out within
        // bounds.
        if (count < keyboardKeyCount) out[count] = key;
        if (count < keyboardKeyCount && std::find(out, out + count, key) != out + count) {
            reason = std::string(SDL_GetKeyName(key)) + " is given twice";
            return false;
        }
    }
    if (count == keyboardKeyCount) return true;
    reason =
        "names " + std::to_string(count) + " keys, not 5 (walk left, walk right, aim up, aim down, fire)";
    return false;
}

std::string KeyBindings::clash(int player, const SDLKey* taken, int takenCount) const {
    for (SDLKey key : keys[player])
        if (std::find(taken, taken + takenCount, key) != taken + takenCount) return SDL_GetKeyName(key);
    return "";
}

SDLKey KeyBindings::keyOf(int player, PlayerKey key) const {
    if (player < 0 || player > 1 || key >= keyboardKeyCount) return SDLK_UNKNOWN;
    return keys[player][key];
}

// On false, player and key are left untouched.
bool KeyBindings::playerKeyOf(SDLKey sym, int& player, PlayerKey& key) const {
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < keyboardKeyCount; ++k)
            if (keys[p][k] == sym) {
                player = p;
                key = PlayerKey(k);
                return true;
            }
    return false;
}

// Blue's defaults give "w, s, a, d + space"; a player on all four arrows gets the caller's wording
// instead.
std::string KeyBindings::describe(int player, const char* arrowKeys) const {
    const SDLKey* k = keys[player];
    auto name = [&](PlayerKey key) { return std::string(SDL_GetKeyName(k[key])); };
    const bool arrows = k[AimUp] == SDLK_UP && k[AimDown] == SDLK_DOWN && k[WalkLeft] == SDLK_LEFT &&
                        k[WalkRight] == SDLK_RIGHT;
    const std::string moves =
        arrows ? arrowKeys
               : name(AimUp) + ", " + name(AimDown) + ", " + name(WalkLeft) + ", " + name(WalkRight);
    return moves + " + " + name(Fire);
}

std::string KeyBindings::spelling(int player) const {
    std::string text;
    for (SDLKey key : keys[player])
        text += (text.empty() ? "" : " ") + std::string(SDL_GetKeyName(key));
    return text;
}

bool KeyBindings::areTodays(int player) const {
    return std::equal(keys[player], keys[player] + keyboardKeyCount, todaysKeys[player]);
}

SDLKey KeyBindings::keyNamed(const std::string& name) {
#ifdef __EMSCRIPTEN__
    (void)name;
    return SDLK_UNKNOWN; // the browser's SDL names no key
#else
    const char* const unknownName = "unknown key"; // SDL_GetKeyName's word for a key it cannot name
    for (int k = SDLK_FIRST + 1; k < SDLK_LAST; ++k) {
        const char* spelt = SDL_GetKeyName(SDLKey(k));
        // Codes without a name all spell "unknown key"; without the first test that text would
        // match one of them.
        if (strcasecmp(spelt, unknownName) != 0 && strcasecmp(spelt, name.c_str()) == 0) return SDLKey(k);
    }
    return SDLK_UNKNOWN;
#endif
}
