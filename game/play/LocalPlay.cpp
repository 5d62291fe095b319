#include "game/play/LocalPlay.h"

#include "game/Settings.h"
#include "game/play/PlayHost.h"
#include "game/play/Stage.h"

LocalPlay::LocalPlay(Stage& stage, PlayHost& host) : stage(stage), host(host) {}

void LocalPlay::begin() {
    stage.record(&recorder);
    stage.startSessionFromClock();
    std::string mapText;
    if (host.mapText(mapText)) feedMap(mapText);
    seats.seat(Settings::instance().cpu_players, Settings::instance().cpu_skill);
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
    WorldInput inputs[ComputerSeats::maxInputs];
    const int count = seats.play(stage.world(), inputs);
    for (int i = 0; i < count; ++i)
        feed(inputs[i]);
    stage.tick();
}
