#pragma once
// One change to the world that comes from outside the rules: a player's key pressed or released,
// or a menu choice that changes play. The game, the computer players, replays and the network all
// drive the world with these (and with World::loadMap for a map's text). Fixed size, plain bytes.
#include <cstdint>

// A player's keys, the same for blue and red (the keyboard and pad mappings are the game's). A
// keyboard has the first five (keyboardKeyCount) and jumps by pressing aim-up twice quickly; a
// pad's jump button presses Jump, the same jump at once.
enum PlayerKey : uint8_t { WalkLeft, WalkRight, AimUp, AimDown, Fire, Jump, playerKeyCount };
const int keyboardKeyCount = Jump;

// Round modes: the gravity a round gives every new shot.
enum RoundMode : uint8_t { BombRound, RocketRound, roundModeCount };

struct WorldInput {
    enum Kind : uint8_t {
        KeyDown,    // player, key
        KeyUp,      // player, key
        StartRound, // value: a RoundMode
        SetPaused,  // value: 1 the menu is open (players and play time stand still), 0 play on
        SpawnBonus, // the bonus key: a bonus if its interval has passed
        EditHeight, // player: the sample 0..20; value: +1 raises it by 0.1, -1 lowers it
        kindCount
    };
    uint8_t kind = KeyDown;
    uint8_t player = 0; // 0 blue, 1 red (EditHeight: the sample)
    uint8_t key = 0;    // a PlayerKey
    int8_t value = 0;

    static WorldInput keyDown(int player, PlayerKey key) { return {KeyDown, uint8_t(player), key, 0}; }
    static WorldInput keyUp(int player, PlayerKey key) { return {KeyUp, uint8_t(player), key, 0}; }
    static WorldInput startRound(RoundMode mode) { return {StartRound, 0, 0, int8_t(mode)}; }
    static WorldInput setPaused(bool paused) { return {SetPaused, 0, 0, int8_t(paused ? 1 : 0)}; }
    static WorldInput spawnBonus() { return {SpawnBonus, 0, 0, 0}; }
    static WorldInput editHeight(int sample, int direction) {
        return {EditHeight, uint8_t(sample), 0, int8_t(direction < 0 ? -1 : 1)};
    }
    // True when every field lies in its range (a replay's or a peer's input is checked first).
    bool isValid() const;
};
