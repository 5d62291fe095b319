#include "game/net/HeadlessDuelWorld.h"

#include <algorithm>

void HeadlessDuelWorld::startDuel(uint64_t seed, const WorldRules& rules) {
    bare.reset(seed, rules);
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

void HeadlessDuelWorld::runTick() {
    bare.tick();
    countEvents();
    hashes.push_back(bare.stateHash());
}

void HeadlessDuelWorld::duelNotice(TextId text, bool backToMenu) {
    notices.push_back(Texts::of(text, Language::Turkish));
    backAtMenu = backAtMenu || backToMenu;
}

bool HeadlessDuelWorld::noticed(const std::string& text) const {
    return std::find(notices.begin(), notices.end(), text) != notices.end();
}

void HeadlessDuelWorld::countEvents() {
    for (int i = 0; i < bare.eventCount(); ++i) {
        const WorldEvent& event = bare.events()[i];
        if (event.kind == WorldEvent::ShotFired && event.player >= 0 && event.player < 2)
            ++shotsFired[event.player];
    }
    bare.clearEvents();
}
