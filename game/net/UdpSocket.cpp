/*
 * Wraps one non-blocking IPv4 datagram socket, whose descriptor is -1 while closed. Addresses and
 * ports are in host byte order for callers and converted to network order at each system call.
 * Sending and receiving on a closed socket fail without reaching the system.
 */
#include "game/net/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

UdpSocket::~UdpSocket() {
    close();
}

bool UdpSocket::open(int port, std::string& error) {
    // Opening again first releases the earlier socket, so its descriptor does not leak and its
    // port can be bound anew.
    close();
    if (port < 0 || port > NetAddress::maxPort) {
        error = "port " + std::to_string(port) + " is not within 1.." + std::to_string(NetAddress::maxPort);
        return false;
    }
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(uint16_t(port));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        error = "cannot listen on UDP port " + std::to_string(port) + ": " + std::strerror(errno);
        // Comes after the message is built, because closing may change errno. It also resets the
        // descriptor, so isOpen is false after a failed bind.
        close();
        return false;
    }
    return true;
}

void UdpSocket::close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int UdpSocket::localPort() const {
    sockaddr_in local = {};
    socklen_t length = sizeof local;
    // Asks the system for the port, which is the only way to learn it after opening with port 0.
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
    return ntohs(local.sin_port);
}

bool UdpSocket::sendTo(const NetAddress& to, const uint8_t* bytes, size_t size) {
    if (fd < 0) return false;
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(to.ip);
    peer.sin_port = htons(to.port);
    const ssize_t sent =
        sendto(fd, bytes, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    return sent == ssize_t(size);
}

long UdpSocket::receive(uint8_t* out, size_t capacity, NetAddress& from) {
    if (fd < 0) return -1;
    for (;;) {
        sockaddr_in sender = {};
        socklen_t length = sizeof sender;
        // MSG_TRUNC makes Linux return the datagram's real length, so an oversized one is seen.
        const ssize_t size =
            recvfrom(fd, out, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender), &length);
        // Zero is a valid result, an empty datagram, so only negative sizes count as nothing
        // received.
        if (size >= 0) {
            from.ip = ntohl(sender.sin_addr.s_addr);
            from.port = ntohs(sender.sin_port);
            return long(size);
        }
        // A refused earlier send (ICMP port unreachable) surfaces here; it is not a datagram.
        if (errno != EINTR && errno != ECONNREFUSED) return -1;
    }
}
