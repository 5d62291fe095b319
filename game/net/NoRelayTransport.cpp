// A build without a WebSocket transport of its own reaches no relay: the menu and config.ini
// then say so instead of connecting.
#include "game/net/RelayTransport.h"

std::unique_ptr<RelayTransport> RelayTransport::create() {
    return nullptr;
}
