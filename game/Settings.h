#pragma once
// The process-wide record of config.ini (the one Folders::configFile names), read on the first
// call of instance(), which the program entry makes before it builds the game. An unreadable file
// leaves every field zero, false or empty (the health, computer, sound and network values at their
// defaults). A line without a value is skipped with a warning on standard error that names the
// file and the line; the other lines count. An out-of-range or malformed value of the keys beyond
// the window ones falls back to its default with a one-line warning on standard error; their
// words are taken in any letter case.
#include "game/Language.h"
#include "game/audio/MusicMode.h"
#include "game/world/World.h"

class PropertyFile;
class SettingsSource;

struct Settings {
    int scrw = 0;
    int scrh = 0;
    // Network play: the UDP port this machine listens on and the peer's port at host, 1..65535
    // (else the default), and the peer's name or IPv4 address (missing: this machine). The
    // defaults pair up with a copy that has the ports the other way round.
    int recv_port = 5001;
    int send_port = 5002;
    char host[256] = "localhost";
    bool fullscreen = false;
    static const int maxHealthLimit = 100;
    int start_health = 5; // a player's health at round start, 0..max_health (else 5, or max_health if lower)
    int max_health = 10;  // the ceiling a health change may not pass, 1..maxHealthLimit (else 10)
    int wind = 0;         // 0 none, 1 light, 2 strong (else 0)
    int craters = 0;      // 1: shots dig craters (else 0)
    int sudden_death = 0; // seconds of play into a round before sudden death, 0 (never)..3600 (else 0)
    // 1: the main menu offers the game settings panel even with every setting of play at its
    // default (else 0).
    int settings_menu = 0;
    int specials = 0;     // 1: crates of special shots drop too (else 0)
    // Players the computer plays: 0 none, 1 red, 2 both (a self-running demo). Out of range: 0.
    int cpu_players = 0;
    int cpu_skill = 2;                 // the computer's skill, 1 (weakest) to 3. Out of range: 2.
    int sound_volume = 100;            // the sound effects' volume, 0 (silent) to 100 (as made)
    int music_volume = 100;            // the music's volume, likewise
    MusicMode music = MusicMode::Once; // "once", "loop" or "off"
    int record_replays = 0;            // 1: every round won is written to replays/. Out of range: 0.
    // The player this machine plays against a peer over the network (key "network": off, blue or
    // red): -1 off (the one-keyboard game), 0 blue, 1 red. Any other text: off, with a warning.
    int network = -1;
    // Network play's input delay in milliseconds, 0..1000 (else 100): a key takes effect this
    // long after it is pressed, on both machines, so that it can reach the peer in time.
    int network_delay_ms = 100;
    // Online rooms: the relay's address (ws://HOST:PORT; empty: no online play, the menu as
    // ever), and a room to go straight into: online -1 off, 0 host, 1 join, 2 watch (keys
    // "online": off, host, join, watch) with online_room the code to join or watch. A bad
    // address, word or code warns and leaves online play off.
    char relay[256] = {};
    int online = -1;
    char online_room[8] = {};
    Language language = Language::Turkish; // every text the players see: "tr" or "en"
    // Rounds that win a match, 0..MatchScore::maxRoundsToWin; 0 (else, with a warning): endless.
    int rounds_to_win = 0;
    // Key "effects": "half" (0) draws smoke, trails and bursts at half the window's resolution
    // when they cover enough of it to pay, "full" (1) at every pixel. Any other text: half, with
    // a warning.
    int effects_full = 0;
    // Key "max_fps": frames a second drawn at most, 0..maxFrameCap (else 0, with a warning); 0: as
    // many as the machine allows. The environment's ZAPRA_MAX_FPS, when set, takes its place.
    static const int maxFrameCap = 1000;
    int max_fps = 0;
    // Own keys: five key names as SDL spells them (walk left, walk right, aim up, aim down, fire),
    // kept as written; KeyBindings checks them once SDL knows its key names. Empty: today's keys.
    char keys_blue[256] = {};
    char keys_red[256] = {};
    // The joystick index (SDL's order) of the gamepad each player plays with, 0..maxPadIndex, or
    // -1 for none; out of range: the default, with a warning. Both on one pad: red's gives way to
    // pad 1, or to pad 0 when blue has pad 1.
    static const int maxPadIndex = 15;
    int pad_blue = 0;
    int pad_red = 1;

    // Reads Folders::program().configFile() on the first call (in the browser, then the page's
    // address).
    static Settings& instance();
    // Whether read() takes the key ("scrw", "cpu_skill", ...); read() is the one list of them.
    static bool isKey(const char* key);
    // Reads a config file into this record, skipping (with a warning) lines without a value; a
    // file that cannot be read changes no field.
    void read(const char* path);
    // Reads an already read property file likewise (a file that stopped at a malformed line
    // changes no field); `name` stands for it in warnings.
    void read(PropertyFile& file, const char* name);
    // The rules of play these settings ask for.
    WorldRules rules() const;

private:
    void readFrom(SettingsSource& source, const char* name);
};
