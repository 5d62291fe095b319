#pragma once
// A poor network of our own between two ends: passes each datagram from one end to the other
// after a delay, drops some and holds some back longer so that they arrive out of order. It
// listens on one port facing each end and sends from the port facing the receiver, so each end
// sees the relay as its peer. Non-blocking: pump() does the work, with the time in seconds.
#include "game/net/NetAddress.h"
#include "game/net/UdpSocket.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class LossyRelay {
public:
    struct Conditions {
        double dropChance = 0.10;    // of each datagram, either way
        double delay = 0.050;        // seconds added each way
        double reorderChance = 0.05; // of each datagram: held back by reorderDelay more
        double reorderDelay = 0.030;
        uint32_t seed = 1;
    };

    // Listens on portA for datagrams from endA and on portB for those from endB (0: free ports).
    bool open(int portA, const NetAddress& endA, int portB, const NetAddress& endB,
              const Conditions& conditions, std::string& error);
    // Takes what arrived and sends what is due at `now`.
    void pump(double now);

    int portA() const { return sideA.localPort(); }
    int portB() const { return sideB.localPort(); }
    int forwarded() const { return forwardedCount; }
    int dropped() const { return droppedCount; }

private:
    struct Held {
        double due;
        bool toB;
        std::vector<uint8_t> bytes;
    };
    void takeFrom(UdpSocket& socket, const NetAddress& end, bool toB, double now);
    void sendDue(double now);

    UdpSocket sideA, sideB;
    NetAddress addressA, addressB;
    Conditions conditions;
    std::mt19937 random;
    std::vector<Held> held;
    int forwardedCount = 0;
    int droppedCount = 0;
};
