#pragma once
// Settings given in a web page's address, as in "?cpu_players=1&cpu_skill=2", so that a link can
// start a game against the computer. The address is outside input: only config.ini's own keys
// are taken, each with a short plain value (letters, digits, '.' and '-'), and what is taken goes
// through the same reading and checks as config.ini, ahead of config.ini's own lines.
//
// A link to an online room adds three names of its own: relay=ws://HOST:PORT (config.ini's
// relay; the one value that may hold ':' and '/', as written or %-escaped), room=CODE (join that
// room at start: online = join, online_room = CODE) and watch=1 (watch it instead; 0 joins).
#include "game/Settings.h"

#include <string>

class AddressSettings {
public:
    static const int maxQueryLength = 1024; // longer queries are ignored whole
    static const int maxValueLength = 64;   // longer values are ignored

    // The query's acceptable pairs as property-file lines ("key value\n"), in the query's order,
    // a room's lines last. A leading '?' and empty pairs are skipped; every other pair that is
    // not acceptable is left out with a one-line warning on standard error. Null reads as an
    // empty query.
    static std::string toPropertyText(const char* query);
    // Whether a value may be taken: 1..maxValueLength letters, digits, '.' and '-'.
    static bool isPlainValue(const std::string& value);
    // Reads the query's lines followed by configText (config.ini's contents) into `settings`
    // afresh, through Settings' own reading and checks: the query's keys win, the others keep
    // config.ini's values. Returns false, changing nothing, when the query has no acceptable pair.
    static bool apply(const char* query, const std::string& configText, Settings& settings);
};
