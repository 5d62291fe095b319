/*
 * Plays and records a round without a stage: before each tick both computers think on the same
 * view, and each player key they change is recorded, then applied. The loop stops when the round
 * is over or the tick limit is reached, and the replay is closed with the world's tick count,
 * winner and state hash.
 */
#include "game/replay/ComputerRound.h"

#include "game/ComputerPlayer.h"
#include "game/replay/ReplayRecorder.h"

namespace {

void feed(World& world, ReplayRecorder& recorder, const WorldInput& input) {
    recorder.recordInput(world.ticks(), input);
    world.apply(input);
}

} // namespace

Replay recordComputerRound(uint64_t seed, const std::string& mapText, RoundMode mode, int skill,
                           uint64_t tickLimit, const WorldRules& rules) {
    World world(seed, rules);
    ReplayRecorder recorder;
    recorder.start(Replay::thisGameVersion, seed, world.rules());
    // The map is recorded ahead of the round start, in the order the world gets them, since both
    // carry the same tick.
    recorder.recordMap(world.ticks(), mapText);
    world.loadMap(mapText);
    feed(world, recorder, WorldInput::startRound(mode));
    ComputerPlayer computers[2] = {{0, skill, ComputerPlayer::seedFor(0)},
                                   {1, skill, ComputerPlayer::seedFor(1)}};
    while (world.state != RoundOver && world.ticks() < tickLimit) {
        const DuelView view = DuelView::of(world);
        for (ComputerPlayer& computer : computers) {
            const KeyChange change = computer.think(view, World::tickSeconds);
            int player = 0;
            PlayerKey key = WalkLeft;
            if (!ComputerPlayer::playerKeyOf(change.key, player, key)) continue;
            feed(world, recorder,
                 change.down ? WorldInput::keyDown(player, key) : WorldInput::keyUp(player, key));
        }
        world.tick();
        // Nothing here shows events, so they are dropped after each tick.
        world.clearEvents();
    }
    return recorder.finish(world.ticks(), world.winnerIndex(), world.stateHash());
}
