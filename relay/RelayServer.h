#pragma once
// The relay's event loop: listens for connections, hands each to a Connection, sweeps the hub
// four times a second and stops on SIGINT or SIGTERM. One thread, one core.
#include "relay/RelayHub.h"
#include "relay/RelayOptions.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <string>

class RelayServer {
public:
    explicit RelayServer(const RelayOptions& options);

    // Binds the listening socket; false with a one-line reason.
    bool listen(std::string& error);
    // The port listened on (the chosen one when --listen asked for port 0).
    int port() const;
    // Serves until SIGINT or SIGTERM.
    void run();

private:
    void accept();
    void sweepLater();
    void stop();

    RelayOptions options;
    boost::asio::io_context io{1};
    boost::asio::ip::tcp::acceptor acceptor{io};
    boost::asio::steady_timer sweepTimer{io};
    boost::asio::signal_set signals{io, SIGINT, SIGTERM};
    RelayHub hub;
};
