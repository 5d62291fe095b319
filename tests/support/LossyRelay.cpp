/*
 * Forwards datagrams between two UDP ends while dropping, delaying and reordering them by seeded
 * chance. Each pump moves arrivals from both sockets into `held`, one list for both directions,
 * then sends those that are due; nothing moves between calls, and time is whatever the caller
 * passes as `now`.
 */
#include "support/LossyRelay.h"

#include <algorithm>

bool LossyRelay::open(int portA, const NetAddress& endA, int portB, const NetAddress& endB,
                      const Conditions& given, std::string& error) {
    addressA = endA;
    addressB = endB;
    conditions = given;
    random.seed(given.seed);
    return sideA.open(portA, error) && sideB.open(portB, error);
}

void LossyRelay::takeFrom(UdpSocket& socket, const NetAddress& end, bool toB, double now) {
    uint8_t buffer[65536];
    NetAddress from;
    long size;
    while ((size = socket.receive(buffer, sizeof buffer, from)) >= 0) {
        // Datagrams from other senders are skipped before a random number is drawn, so they don't
        // shift the seeded sequence.
        if (from != end) continue;
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        if (chance(random) < conditions.dropChance) {
            ++droppedCount;
            continue;
        }
        double due = now + conditions.delay;
        // Extra delay is what reorders: with delay 0.1 and reorderDelay 0.05, a packet taken at
        // 1.00 is due at 1.15, after one taken at 1.02 and due at 1.12.
        if (chance(random) < conditions.reorderChance) due += conditions.reorderDelay;
        const size_t length = std::min(size_t(size), sizeof buffer);
        held.push_back({due, toB, std::vector<uint8_t>(buffer, buffer + length)});
    }
}

void LossyRelay::sendDue(double now) {
    // The stable sort keeps packets with equal due times in the order they were taken.
    std::stable_sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.due < b.due; });
    size_t sent = 0;
    while (sent < held.size() && held[sent].due <= now) {
        const Held& h = held[sent++];
        if (h.toB) {
            sideB.sendTo(addressB, h.bytes.data(), h.bytes.size());
        } else {
            sideA.sendTo(addressA, h.bytes.data(), h.bytes.size());
        }
        ++forwardedCount;
    }
    held.erase(held.begin(), held.begin() + long(sent));
}

void LossyRelay::pump(double now) {
    takeFrom(sideA, addressA, true, now);
    takeFrom(sideB, addressB, false, now);
    sendDue(now);
}
