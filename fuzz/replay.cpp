// A replay file as `zapra --replay` reads it: decoded, and when it decodes, played in a world of
// its seed and rules (its first ticks only, so one input stays fast) and written again, which must
// read back. The last 8 bytes are set to the checksum of the rest first, so mutations reach the
// fields behind it instead of stopping at a checksum mismatch.
#include "game/replay/Replay.h"
#include "game/replay/ReplayCheck.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const uint64_t ticksPlayed = 600; // five seconds of play

std::vector<uint8_t> withItsChecksum(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (size < 8) return bytes;
    const uint64_t checksum = replayChecksum(bytes.data(), size - 8);
    for (int i = 0; i < 8; ++i)
        bytes[size - 8 + i] = uint8_t(checksum >> (8 * i));
    return bytes;
}

void playOpening(Replay& replay) {
    if (replay.endTick > ticksPlayed) replay.endTick = ticksPlayed;
    auto world = std::make_unique<World>(replay.seed, replay.rules);
    Replay opening = replay;
    while (!opening.entries.empty() && opening.entries.back().tick > opening.endTick)
        opening.entries.pop_back();
    playReplay(opening, *world);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Replay replay;
    std::string why;
    decodeReplay(data, size, replay, why);
    const std::vector<uint8_t> bytes = withItsChecksum(data, size);
    if (decodeReplay(bytes.data(), bytes.size(), replay, why) != ReplayStatus::Ok) return 0;

    const std::vector<uint8_t> again = encodeReplay(replay);
    Replay reread;
    if (decodeReplay(again.data(), again.size(), reread, why) != ReplayStatus::Ok) std::abort();
    playOpening(replay);
    return 0;
}
