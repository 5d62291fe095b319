/*
 * Carries a duel's messages to and from one peer over UDP, with NetChannel turning messages into
 * datagrams and back. Outgoing messages are only queued by send; flush writes the datagram that is
 * due. Incoming ones are pulled by receive, which reads the socket until the channel has a whole
 * message to give. Reading and writing share one buffer, so its contents last only until the next
 * socket read or channel write. A frame should receive first and flush last, since flush also
 * renews the reading budget.
 */
#include "game/net/NetLink.h"

#include "game/net/DuelWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {
const int leavingRepeats = 3; // goodbyes sent, since any one may be lost
}

NetLink::NetLink(uint32_t session, double silenceTimeout)
    : channel(std::make_unique<NetChannel>(session, silenceTimeout)) {}

NetLink::~NetLink() {
    close();
}

bool NetLink::open(const char* host, int peerPort, int localPort, std::string& error) {
    // Set ahead of each step, so a false return leaves the reason of the step that failed; after
    // success the value means nothing.
    failedOpen = TextId::NetworkHostNotFound;
    if (!NetAddress::resolve(host, peerPort, peerAddress, error)) return false;
    failedOpen = TextId::NetworkPortUnusable;
    return socket.open(localPort, error);
}

void NetLink::close() {
    // Makes a second close harmless: the destructor after an explicit close sends no more
    // goodbyes.
    if (!socket.isOpen()) return;
    const size_t size = channel->writeLeaving(buffer, sizeof buffer);
    for (int i = 0; i < leavingRepeats && size > 0; ++i)
        socket.sendTo(peerAddress, buffer, size);
    socket.close();
}

bool NetLink::send(const uint8_t* bytes, size_t size) {
    return channel->queue(bytes, size);
}

DatagramVerdict NetLink::take(long size, const NetAddress& from, double now) {
    if (from != peerAddress) {
        // Strangers are noted only until the peer's first accepted datagram. The length is capped
        // at the buffer, the most that can be read from it.
        if (accepted() == 0) mismatch.note(from, peerAddress, buffer, std::min(size_t(size), sizeof buffer));
        return DatagramVerdict::WrongSender;
    }
    if (size_t(size) > Datagram::maxSize) return DatagramVerdict::Oversized;
    return channel->accept(buffer, size_t(size), now);
}

bool NetLink::receive(double now, const uint8_t*& bytes, size_t& size) {
    // Messages the channel already holds are handed out first, even with the budget spent; the
    // budget limits socket reads, and ignored datagrams use it up too.
    while (!channel->nextMessage(bytes, size)) {
        if (budget <= 0) return false;
        NetAddress from;
        const long length = socket.receive(buffer, sizeof buffer, from);
        if (length < 0) return false;
        --budget;
        ++counts[int(take(length, from, now))];
    }
    return true;
}

bool NetLink::receive(double now, const uint8_t*& bytes, size_t& size, int& seat) {
    // This link has no seats. NetDuel looks at the seat only when watching, and then skips a
    // negative one.
    seat = -1;
    return receive(now, bytes, size);
}

void NetLink::tellNews(DuelWorld& world) {
    const int recvPort = localPort();
    const int sendPort = peerAddress.port;
    if (!loopBackShown && ignored(DatagramVerdict::LoopedBack) > 0) {
        loopBackShown = true;
        std::printf("network: this copy hears its own datagrams: recv_port and send_port are both %d and "
                    "host is this machine; two copies on one machine need two ports\n",
                    recvPort);
        std::fflush(stdout);
        world.portNotice(TextId::PortsLoopBack, recvPort, sendPort);
    }
    if (!strayPortShown && strayPort() > 0) {
        strayPortShown = true;
        const NetAddress from{peerAddress.ip, uint16_t(strayPort())};
        std::printf("network: datagrams keep coming from %s, but send_port is %d: each copy's send_port "
                    "must be the other's recv_port\n",
                    from.text().c_str(), sendPort);
        std::fflush(stdout);
        world.portNotice(TextId::PeerOnOtherPort, strayPort(), sendPort);
    }
}

void NetLink::flush(double now) {
    // Renewed before the socket check, so it happens even when nothing can be sent.
    budget = maxDatagramsPerFrame;
    if (!socket.isOpen()) return;
    const size_t size = channel->writeDue(now, buffer, sizeof buffer);
    if (size > 0) socket.sendTo(peerAddress, buffer, size);
}

int NetLink::ignoredTotal() const {
    int total = 0;
    for (int i = 0; i < datagramVerdictCount; ++i) {
        if (DatagramVerdict(i) != DatagramVerdict::Accepted) total += counts[i];
    }
    return total;
}

std::string NetLink::summary() const {
    std::string reasons;
    for (int i = 0; i < datagramVerdictCount; ++i) {
        if (DatagramVerdict(i) == DatagramVerdict::Accepted || counts[i] == 0) continue;
        reasons +=
            (reasons.empty() ? "" : ", ") + std::to_string(counts[i]) + " " + verdictName(DatagramVerdict(i));
    }
    return "network: " + std::to_string(accepted()) + " datagrams taken, " + std::to_string(ignoredTotal()) +
           " ignored" + (reasons.empty() ? "" : " (" + reasons + ")");
}

uint32_t NetLink::randomSession() {
    std::random_device device;
    const uint64_t clock = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    uint32_t session = 0;
    // Zero is drawn again, as a session must be non-zero.
    while (session == 0)
        session = device() ^ uint32_t(clock) ^ uint32_t(clock >> 32);
    return session;
}
