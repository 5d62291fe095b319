// A datagram from the network, as a duel takes it: decoded alone, then handed twice to a fresh
// link end (the second time it is a replay), with every message it delivers decoded as a duel
// message, and the answer written.
#include "game/net/Datagram.h"
#include "game/net/DuelMessage.h"
#include "game/net/NetChannel.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Datagram datagram;
    decodeDatagram(data, size, datagram);

    auto channel = std::make_unique<NetChannel>(0x5678, 5.0);
    uint8_t out[Datagram::maxSize];
    for (int pass = 0; pass < 2; ++pass) {
        channel->accept(data, size, 1.0 + pass);
        const uint8_t* message;
        size_t length;
        while (channel->nextMessage(message, length)) {
            DuelMessage duelMessage;
            decodeDuelMessage(message, length, duelMessage);
        }
        channel->writeDue(1.0 + pass, out, sizeof out);
    }
    return 0;
}
