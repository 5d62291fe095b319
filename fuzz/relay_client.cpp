// What the game reads from a relay, as an online room's duel takes it: the input is a run of
// frames from the relay (each after a 2-byte big-endian length), handed by a connection to the
// relay link of a host, a guest or a spectator (the first byte chooses), whose relayed payloads
// are split into duel messages and played by a duel over a bare world (a join that finds no free
// seat hears the same frames again on each new try). Nothing may crash, read out of bounds or
// hang, whatever the relay says.
#include "game/net/HeadlessDuelWorld.h"
#include "game/net/NetDuel.h"
#include "game/net/RelayLink.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

class FramesFromInput : public RelayTransport {
public:
    FramesFromInput(const uint8_t* data, size_t size) : data(data), size(size) {}
    void connect(const RelayUrl&) override {}
    void poll() override {}
    Status status() const override { return offset < size ? Status::Open : Status::Closed; }
    const std::string& error() const override { return why; }
    bool receive(const uint8_t*& bytes, size_t& length) override {
        if (size - offset < 2) {
            offset = size;
            return false;
        }
        length = std::min(size_t(data[offset]) << 8 | data[offset + 1], size - offset - 2);
        bytes = data + offset + 2;
        offset += 2 + length;
        return true;
    }
    bool send(const uint8_t*, size_t) override { return true; }
    void close() override {}

private:
    const uint8_t* data;
    size_t size;
    size_t offset = 0;
    std::string why = "the input ended";
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int mode = data[0] % 3;
    const RelayLink::Mode modes[3] = {RelayLink::Mode::Host, RelayLink::Mode::Join, RelayLink::Mode::Watch};
    const int sides[3] = {0, 1, NetDuel::spectator};
    RelayUrl url;
    std::string error;
    RelayUrl::parse("ws://127.0.0.1:7777", url, error);
    HeadlessDuelWorld world;
    NetDuel duel(sides[mode], 100);
    // Each connection hears the same frames: a join that finds no free seat asks again.
    const auto connection = [data, size] { return std::make_unique<FramesFromInput>(data + 1, size - 1); };
    duel.openOn(
        std::make_unique<RelayLink>(connection, url, modes[mode], "ACDEFG", 0.0, duel.gatherSeconds()));
    for (int frame = 0; frame < 8; ++frame)
        duel.frame(frame * 0.02, 2, world);
    for (int retry = 0; retry < RelayLink::seatTries; ++retry) // the pauses between those tries
        duel.frame(0.2 + (retry + 1) * RelayLink::seatRetryPause, 2, world);
    return 0;
}
