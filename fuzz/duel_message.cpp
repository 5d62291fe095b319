// One duel message from the peer, as the duel takes it: decoded with every field checked; a
// message that decodes is written again, and what is written must read back and write the same
// bytes; an input is applied to a world, which must take any input the decoder lets through.
#include "game/net/DuelMessage.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

World& sharedWorld() {
    static std::unique_ptr<World> world = std::make_unique<World>();
    return *world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DuelMessage message;
    if (!decodeDuelMessage(data, size, message)) return 0;

    uint8_t out[maxDuelMessageSize], again[maxDuelMessageSize];
    const size_t written = encodeDuelMessage(message, out, sizeof out);
    DuelMessage reread;
    if (written == 0 || !decodeDuelMessage(out, written, reread)) std::abort();
    if (encodeDuelMessage(reread, again, sizeof again) != written || std::memcmp(out, again, written) != 0)
        std::abort();
    if (message.kind == DuelMessage::Input) {
        sharedWorld().apply(message.input);
        sharedWorld().tick();
        sharedWorld().clearEvents();
    }
    return 0;
}
