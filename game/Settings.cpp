#include "game/Settings.h"

#include "engine/resources/DataFile.h"
#include "engine/resources/PropertyFile.h"
#include "game/AddressSettings.h"
#include "game/Folders.h"
#include "game/MatchScore.h"
#include "game/SettingsSource.h"
#include "game/net/NetAddress.h"
#include "game/net/RelayFrame.h"
#include "game/net/RelayUrl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// The key's value when it is a whole number within low..high. A missing key gives the fallback
// quietly; any other value gives it with a warning that names the file (path) and the key.
int wholeNumberWithin(const char* text, const char* path, const char* key, int low, int high, int fallback) {
    if (!text[0]) return fallback;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0') {
        std::fprintf(stderr, "%s: %s = %s is not a whole number; using %d\n", path, key, text, fallback);
        return fallback;
    }
    if (errno == 0 && value >= low && value <= high) return int(value);
    std::fprintf(stderr, "%s: %s = %s is not within %d..%d; using %d\n", path, key, text, low, high,
                 fallback);
    return fallback;
}

int intWithin(SettingsSource& file, const char* path, const char* key, int low, int high, int fallback) {
    char text[PropertyFile::valueSize];
    file.getString(key, text);
    return wholeNumberWithin(text, path, key, low, high, fallback);
}

// The environment's ZAPRA_MAX_FPS, when set, takes the place of the key: scripts and tests cap
// every copy of the game they start without writing each one's config.ini.
int frameCap(SettingsSource& file, const char* path, int fallback) {
    const int fromFile = intWithin(file, path, "max_fps", 0, Settings::maxFrameCap, fallback);
    const char* fromEnvironment = std::getenv("ZAPRA_MAX_FPS");
    if (!fromEnvironment) return fromFile;
    return wholeNumberWithin(fromEnvironment, "environment", "ZAPRA_MAX_FPS", 0, Settings::maxFrameCap,
                             fromFile);
}

// The index of the key's value among `words` (count of them), in any letter case. A missing key
// gives the fallback quietly; any other word gives it with a warning that names the file, the key
// and the words.
int wordWithin(SettingsSource& file, const char* path, const char* key, const char* const* words, int count,
               int fallback) {
    char text[PropertyFile::valueSize];
    file.getString(key, text);
    if (!text[0]) return fallback;
    for (int i = 0; i < count; ++i)
        if (strcasecmp(text, words[i]) == 0) return i;
    std::fprintf(stderr, "%s: %s = %s is not one of", path, key, text);
    for (int i = 0; i < count; ++i)
        std::fprintf(stderr, "%s %s", i ? "," : "", words[i]);
    std::fprintf(stderr, "; using %s\n", words[fallback]);
    return fallback;
}

// Each player's pad. One pad cannot play both: red's gives way, to its default or, when blue
// took that, to blue's; quietly when config.ini did not name red's.
void readPads(SettingsSource& file, const char* path, Settings& settings) {
    const Settings defaults;
    int& blue = settings.pad_blue;
    int& red = settings.pad_red;
    blue = intWithin(file, path, "pad_blue", -1, Settings::maxPadIndex, defaults.pad_blue);
    red = intWithin(file, path, "pad_red", -1, Settings::maxPadIndex, defaults.pad_red);
    if (red < 0 || red != blue) return;
    char written[PropertyFile::valueSize];
    file.getString("pad_red", written);
    const int free = defaults.pad_red != blue ? defaults.pad_red : defaults.pad_blue;
    if (written[0])
        std::fprintf(stderr, "%s: pad_red = %d is pad_blue's pad too; using %d\n", path, red, free);
    red = free;
}

const char* const musicModeWords[] = {"once", "loop", "off"}; // in MusicMode's order

const char* const languageWords[] = {"tr", "en"}; // in Language's order

const char* const onlineWords[] = {"off", "host", "join", "watch"}; // the online key's word is 1 + the mode

// The relay's address, the online mode and the room's code, each checked; a bad one warns once and
// turns online play off rather than starting it half right.
void readOnline(SettingsSource& file, const char* path, Settings& settings) {
    file.getString("relay", settings.relay);
    settings.online = wordWithin(file, path, "online", onlineWords, int(std::size(onlineWords)), 0) - 1;
    char room[PropertyFile::valueSize];
    file.getString("online_room", room);
    std::memset(settings.online_room, 0, sizeof settings.online_room);
    if (room[0] && !RelayFrame::normalizeCode(room, settings.online_room)) {
        std::fprintf(stderr, "%s: online_room = %s is not a room code (6 of %s)\n", path, room,
                     RelayFrame::codeAlphabet);
        std::memset(settings.online_room, 0, sizeof settings.online_room);
    }
    RelayUrl url;
    std::string error;
    if (settings.relay[0] && !RelayUrl::parse(settings.relay, url, error)) {
        std::fprintf(stderr, "%s: relay = %s: %s; online play is off\n", path, settings.relay, error.c_str());
        settings.relay[0] = '\0';
    }
    const bool needsRoom = settings.online == 1 || settings.online == 2;
    if (settings.online >= 0 && !settings.relay[0]) {
        std::fprintf(stderr, "%s: online = %s needs a relay (relay = ws://HOST:PORT); online play is off\n",
                     path, onlineWords[settings.online + 1]);
        settings.online = -1;
    } else if (needsRoom && !settings.online_room[0]) {
        std::fprintf(stderr, "%s: online = %s needs online_room = CODE; online play is off\n", path,
                     onlineWords[settings.online + 1]);
        settings.online = -1;
    }
}

const char* const effectsWords[] = {"half", "full"};

const char* const networkWords[] = {"off", "blue", "red"}; // the network key's word is 1 + the side

} // namespace

Settings& Settings::instance() {
    static Settings settings = [] {
        Settings read;
        const std::string config = Folders::program().configFile();
        read.read(config.c_str());
#ifdef __EMSCRIPTEN__
        // In the browser the page's address may change settings too (?cpu_players=1); under node
        // (the replay checker) there is no address.
        std::string configText;
        DataFile::read(config.c_str(), DataFile::textLimit, configText);
        AddressSettings::apply(
            emscripten_run_script_string("typeof location == 'undefined' ? '' : location.search"), configText,
            read);
#endif
        return read;
    }();
    return settings;
}

bool Settings::isKey(const char* key) {
    SettingsSource probe = SettingsSource::probing(key);
    Settings().readFrom(probe, "");
    return probe.probedKeyAsked();
}

WorldRules Settings::rules() const {
    WorldRules rules;
    rules.startHealth = start_health;
    rules.maxHealth = max_health;
    rules.wind = wind;
    rules.craters = craters != 0;
    rules.suddenDeath = sudden_death;
    rules.specials = specials != 0;
    return rules;
}

void Settings::read(const char* path) {
    PropertyFile file(path, PropertyFile::OnMalformedLine::Skip);
    read(file, path);
}

void Settings::read(PropertyFile& file, const char* name) {
    if (file.takeStatus() != PropertyOk) return;
    for (const PropertyFile::SkippedLine& line : file.skippedLines())
        std::fprintf(stderr, "%s: line %d (\"%s\") has no value; it is ignored\n", name, line.number,
                     line.text.c_str());
    SettingsSource source(file);
    readFrom(source, name);
}

// Keys beyond the window ones are read with intWithin or wordWithin: a missing key
// keeps the field's default, a bad value warns on one line and takes the default. Defaults live
// only in the field initialisers of Settings.h.
// Every key is asked for through `file`, which is how isKey() knows them all.
void Settings::readFrom(SettingsSource& file, const char* path) {
    const Settings defaults;
    file.getString("host", host);
    if (!host[0]) std::strcpy(host, defaults.host);
    scrw = file.getInt("scrw");
    scrh = file.getInt("scrh");
    fullscreen = file.getInt("fullscreen") != 0;
    recv_port = intWithin(file, path, "recv_port", 1, NetAddress::maxPort, defaults.recv_port);
    send_port = intWithin(file, path, "send_port", 1, NetAddress::maxPort, defaults.send_port);
    max_health = intWithin(file, path, "max_health", 1, maxHealthLimit, defaults.max_health);
    // A start above the ceiling would make every hit refused; below 0 the round would end at once.
    start_health =
        intWithin(file, path, "start_health", 0, max_health, std::min(defaults.start_health, max_health));
    wind = intWithin(file, path, "wind", 0, WorldRules::maxWind, defaults.wind);
    craters = intWithin(file, path, "craters", 0, 1, defaults.craters);
    sudden_death =
        intWithin(file, path, "sudden_death", 0, WorldRules::maxSuddenDeath, defaults.sudden_death);
    settings_menu = intWithin(file, path, "settings_menu", 0, 1, defaults.settings_menu);
    specials = intWithin(file, path, "specials", 0, 1, defaults.specials);
    cpu_players = intWithin(file, path, "cpu_players", 0, 2, defaults.cpu_players);
    cpu_skill = intWithin(file, path, "cpu_skill", 1, 3, defaults.cpu_skill);
    sound_volume = intWithin(file, path, "sound_volume", 0, 100, defaults.sound_volume);
    music_volume = intWithin(file, path, "music_volume", 0, 100, defaults.music_volume);
    music = MusicMode(
        wordWithin(file, path, "music", musicModeWords, int(std::size(musicModeWords)), int(defaults.music)));
    record_replays = intWithin(file, path, "record_replays", 0, 1, defaults.record_replays);
    network = wordWithin(file, path, "network", networkWords, int(std::size(networkWords)), 0) - 1;
    network_delay_ms = intWithin(file, path, "network_delay_ms", 0, 1000, defaults.network_delay_ms);
    readOnline(file, path, *this);
    language = Language(wordWithin(file, path, "language", languageWords, int(std::size(languageWords)),
                                   int(defaults.language)));
    rounds_to_win =
        intWithin(file, path, "rounds_to_win", 0, MatchScore::maxRoundsToWin, defaults.rounds_to_win);
    effects_full = wordWithin(file, path, "effects", effectsWords, int(std::size(effectsWords)), 0);
    max_fps = frameCap(file, path, defaults.max_fps);
    file.getWords("keys_blue", keys_blue);
    file.getWords("keys_red", keys_red);
    readPads(file, path, *this);
}
