/*
 * Passes inputs, maps and ticks straight to the stage, with the computers' keys for a tick applied
 * just before that tick runs.
 */
#include "game/play/LocalPlay.h"

#include "game/play/PlayHost.h"
#include "game/play/Stage.h"

LocalPlay::LocalPlay(Stage& stage, PlayHost& host) : stage(stage), host(host) {}

void LocalPlay::begin() {
    stage.startSessionHere(recorder, seats);
    std::string mapText;
    // When the map cannot be read, the session starts without applying one.
    if (host.mapText(mapText)) feedMap(mapText);
}

void LocalPlay::feed(const WorldInput& input) {
    stage.apply(input);
}

void LocalPlay::feedMap(const std::string& mapText) {
    stage.applyMap(mapText);
}

void LocalPlay::runFrame(int ticksDue) {
    for (int k = 0; k < ticksDue; ++k)
        runTick();
}

void LocalPlay::runTick() {
    seats.play(stage.world(), [this](const WorldInput& input) { feed(input); });
    stage.tick();
}
