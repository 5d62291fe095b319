/*
 * Runs the relay on one event loop. listen opens the socket; run then starts the accept chain, the
 * sweep chain and the signal wait, and blocks in the loop until stop ends it. Each accept or sweep
 * handler starts its successor, so one of each is pending at a time. listen has to succeed before
 * port or run is called.
 */
#include "relay/RelayServer.h"

#include "relay/Connection.h"
#include "relay/RelayClock.h"

#include <chrono>
#include <cstdio>
#include <sys/random.h>

namespace {

// A number from the system's random source (the kernel's getrandom).
uint32_t systemRandom() {
    uint32_t value = 0;
    // getrandom can fail when a signal interrupts it, so the call repeats until the whole value is
    // filled.
    while (getrandom(&value, sizeof value, 0) != ssize_t(sizeof value)) {
    }
    return value;
}

} // namespace

// The hub gets the member copy through this->options, since the plain name means the parameter,
// which may not outlive the constructor. The member is declared before hub and so is already
// built.
RelayServer::RelayServer(const RelayOptions& options) : options(options), hub(this->options, systemRandom) {}

bool RelayServer::listen(std::string& error) {
    boost::system::error_code e;
    const auto address = boost::asio::ip::make_address(options.listenHost, e);
    if (e) {
        error = "cannot listen on '" + options.listenHost + "': not an IP address";
        return false;
    }
    const boost::asio::ip::tcp::endpoint endpoint(address, uint16_t(options.listenPort));
    acceptor.open(endpoint.protocol(), e);
    if (!e) acceptor.set_option(boost::asio::socket_base::reuse_address(true), e);
    if (!e) acceptor.bind(endpoint, e);
    if (!e) acceptor.listen(boost::asio::socket_base::max_listen_connections, e);
    if (e) error = "cannot listen on " + options.listenHost + ":" + std::to_string(options.listenPort) + ": " + e.message();
    return !e;
}

int RelayServer::port() const { return acceptor.local_endpoint().port(); }

void RelayServer::run() {
    accept();
    sweepLater();
    signals.async_wait([this](const boost::system::error_code&, int) { stop(); });
    io.run();
}

void RelayServer::accept() {
    acceptor.async_accept([this](boost::system::error_code error, boost::asio::ip::tcp::socket socket) {
        // Closing the acceptor completes the pending accept with an error; returning here ends the
        // chain instead of accepting on a closed socket.
        if (!acceptor.is_open()) return;
        if (!error) std::make_shared<Connection>(std::move(socket), hub, options)->start(relayNow());
        accept();
    });
}

void RelayServer::sweepLater() {
    sweepTimer.expires_after(std::chrono::milliseconds(250));
    sweepTimer.async_wait([this](const boost::system::error_code& error) {
        // A cancelled wait arrives with an error and must not schedule another sweep.
        if (error) return;
        hub.sweep(relayNow());
        sweepLater();
    });
}

// Tells every game the relay stops, gives the goodbyes a moment to leave, and ends the loop.
void RelayServer::stop() {
    std::printf("relay: stopping; %zu rooms, %zu connections, %ld refused in all\n", hub.roomCount(),
                hub.connectionCount(), hub.refusals().total());
    std::fflush(stdout);
    boost::system::error_code ignored;
    acceptor.close(ignored);
    sweepTimer.cancel();
    hub.closeAll(RelayFrame::ShuttingDown);
    // The goodbyes are sent by the loop itself, so it runs on for half a second before io.stop.
    sweepTimer.expires_after(std::chrono::milliseconds(500));
    sweepTimer.async_wait([this](const boost::system::error_code&) { io.stop(); });
}
