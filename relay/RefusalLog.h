#pragma once
// Counts what the relay refuses, by reason, and writes it to standard output at most once a
// second: one line with the refusals since the last line, so a flood cannot flood the log too.
#include "game/net/RelayFrame.h"

#include <string>

class RefusalLog {
public:
    void count(int reason, const std::string& address);
    // Writes the line for what was counted since the last one, when a second has passed since.
    void flush(double now);

    long total(int reason) const { return totals[reason]; }
    long total() const;

private:
    long totals[RelayFrame::reasonCount] = {};
    long recent[RelayFrame::reasonCount] = {};
    long recentCount = 0;
    std::string lastAddress;
    double loggedAt = -1e9;
};
