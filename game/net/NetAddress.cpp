/*
 * Converts between the host-order address and its text or a host name, using the system's
 * resolver.
 */
#include "game/net/NetAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

std::string NetAddress::text() const {
    // Takes the highest byte first: 0x7F000001 gives 127.0.0.1.
    return std::to_string(ip >> 24) + "." + std::to_string(ip >> 16 & 255) + "." +
           std::to_string(ip >> 8 & 255) + "." + std::to_string(ip & 255) + ":" + std::to_string(port);
}

bool NetAddress::resolve(const char* host, int port, NetAddress& out, std::string& error) {
    if (port < 1 || port > maxPort) {
        error = "port " + std::to_string(port) + " is not within 1.." + std::to_string(maxPort);
        return false;
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // No service is passed, so the port comes from the argument below. The AF_INET hint is what
    // makes the sockaddr_in cast valid.
    const int status = getaddrinfo(host, nullptr, &hints, &found);
    if (status != 0 || !found) {
        error = std::string("host \"") + host + "\" not found: " + gai_strerror(status);
        return false;
    }
    out.ip = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    out.port = uint16_t(port);
    // The first result has been copied by now; the list must be freed here, since getaddrinfo
    // allocated it.
    freeaddrinfo(found);
    return true;
}
