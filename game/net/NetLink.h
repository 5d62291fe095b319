#pragma once
// The link to the one configured peer: a UDP socket, the peer's address, and the reliable message
// stream of NetChannel. A datagram from any other address or port is dropped; every ignored
// datagram is counted by its reason. Until the peer is heard, datagrams from its machine on another
// port are watched, to tell a pair of config.ini files whose ports do not match (PortMismatch).
// Single-threaded and non-blocking: the game calls it from its frame with the time in seconds.
#include "game/net/DuelLink.h"
#include "game/net/NetChannel.h"
#include "game/net/PortMismatch.h"
#include "game/net/UdpSocket.h"

#include <memory>
#include <string>

class NetLink : public DuelLink {
public:
    static constexpr int maxDatagramsPerFrame = 512; // a flood cannot starve the frame
    static constexpr double defaultSilenceTimeout = 5.0;

    // session: this run's random, non-zero number (see randomSession()).
    explicit NetLink(uint32_t session, double silenceTimeout = defaultSilenceTimeout);
    ~NetLink() override; // says goodbye when still open

    // Listens on localPort and talks to host:peerPort. False, with a one-line reason in error
    // and what failed in openFailure().
    bool open(const char* host, int peerPort, int localPort, std::string& error);
    // Why the last open failed, for the message bar: NetworkHostNotFound (host) or
    // NetworkPortUnusable (localPort).
    TextId openFailure() const { return failedOpen; }
    // Tells the peer we leave (a few times, since any datagram may be lost) and closes the socket.
    void close() override;

    // Queues a message (1..Datagram::maxMessageSize bytes) for the peer; false when it cannot be
    // queued (see NetChannel::queue).
    bool send(const uint8_t* bytes, size_t size) override;
    // The next message from the peer, reading waiting datagrams as needed; false when none waits
    // (or this frame's datagram budget is spent). The bytes stay valid until the next call.
    bool receive(double now, const uint8_t*& bytes, size_t& size);
    bool receive(double now, const uint8_t*& bytes, size_t& size, int& seat) override;
    // Sends the datagram due now, if any, and opens the next frame's datagram budget.
    void flush(double now) override;

    LinkState state(double now) const override { return channel->state(now); }
    bool peerLeft() const override { return channel->peerLeft(); }
    // Ports that cannot pair up, said once a link: this copy hears its own datagrams, or the peer's
    // machine keeps sending from a port send_port does not name.
    void tellNews(DuelWorld& world) override;
    int unacknowledged() const { return channel->unacknowledged(); }
    int localPort() const { return socket.localPort(); }
    const NetAddress& peer() const { return peerAddress; }
    // The other port the peer's machine keeps sending from while nothing came from the peer's
    // own port; 0 when none.
    int strayPort() const { return mismatch.port(); }

    int ignored(DatagramVerdict reason) const { return counts[int(reason)]; }
    int ignoredTotal() const; // every reason but Accepted
    int accepted() const { return counts[int(DatagramVerdict::Accepted)]; }
    // One line for standard output: "network: 812 datagrams taken, 3 ignored (2 garbage, 1 replayed)".
    std::string summary() const override;

    // A random non-zero number for a run of the game.
    static uint32_t randomSession();

private:
    DatagramVerdict take(long size, const NetAddress& from, double now);

    std::unique_ptr<NetChannel> channel; // large: its message slots
    UdpSocket socket;
    NetAddress peerAddress;
    PortMismatch mismatch;
    int counts[datagramVerdictCount] = {};
    int budget = maxDatagramsPerFrame;
    bool loopBackShown = false;  // this link was told it hears itself
    bool strayPortShown = false; // this link was told the peer's machine sends from another port
    TextId failedOpen = TextId::NetworkFailed;
    uint8_t buffer[Datagram::maxSize + 1] = {}; // one more, so a longer datagram shows as longer
};
