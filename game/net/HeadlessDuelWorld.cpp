/*
 * Runs a duel on a plain World and records what happens for later inspection. Inputs, map loads
 * and ticks each go to that world, whose events are then counted and cleared, so none is counted
 * twice.
 */
#include "game/net/HeadlessDuelWorld.h"

#include <algorithm>
#include <cstdio>

void HeadlessDuelWorld::startDuel(uint64_t seed, const WorldRules& rules) {
    bare.reset(seed, rules);
    // Restarts the hashes so that entry i belongs to tick i + 1 of this duel; the counters and
    // notices carry on across duels.
    hashes.clear();
}

void HeadlessDuelWorld::applyInput(const WorldInput& input) {
    bare.apply(input);
    ++inputsApplied;
    countEvents();
}

void HeadlessDuelWorld::applyMap(const std::string& text) {
    bare.loadMap(text);
    countEvents();
}

void HeadlessDuelWorld::runTick(bool) {
    bare.tick();
    countEvents();
    hashes.push_back(bare.stateHash());
}

void HeadlessDuelWorld::duelNotice(TextId text, bool backToMenu) {
    notices.push_back(Texts::of(text, Language::Turkish));
    // Stays set once a notice has ended the duel, whatever later notices say.
    backAtMenu = backAtMenu || backToMenu;
}

void HeadlessDuelWorld::portNotice(TextId text, int port, int otherPort) {
    char line[256];
    std::snprintf(line, sizeof line, Texts::of(text, Language::Turkish), port, otherPort);
    notices.push_back(line);
}

void HeadlessDuelWorld::roomNotice(TextId text, const char* code, bool backToMenu) {
    char line[256];
    std::snprintf(line, sizeof line, Texts::of(text, Language::Turkish), code);
    notices.push_back(line);
    backAtMenu = backAtMenu || backToMenu;
}

// Matches a whole line, after its placeholders were filled in.
bool HeadlessDuelWorld::noticed(const std::string& text) const {
    return std::find(notices.begin(), notices.end(), text) != notices.end();
}

void HeadlessDuelWorld::countEvents() {
    for (int i = 0; i < bare.eventCount(); ++i) {
        const WorldEvent& event = bare.events()[i];
        // The player indexes shotsFired, so it must be 0 or 1.
        if (event.kind == WorldEvent::ShotFired && event.player >= 0 && event.player < 2) {
            ++shotsFired[event.player];
            if (isSpecial(event.special)) ++specialsFired;
        }
    }
    bare.clearEvents();
}
