/*
 * Tallies each refusal twice, in totals for good and in recent until flush has turned it into a
 * log line.
 */
#include "relay/RefusalLog.h"

#include <cstdio>

void RefusalLog::count(int reason, const std::string& address) {
    ++totals[reason];
    ++recent[reason];
    ++recentCount;
    lastAddress = address;
}

long RefusalLog::total() const {
    long sum = 0;
    for (long n : totals)
        sum += n;
    return sum;
}

void RefusalLog::flush(double now) {
    // Without refusals nothing is written. loggedAt starts far in the past, so the first refusal
    // does not wait out a second.
    if (recentCount == 0 || now - loggedAt < 1.0) return;
    std::string line = "relay: refused " + std::to_string(recentCount) + " (";
    const char* separator = "";
    for (int reason = 1; reason < RelayFrame::reasonCount; ++reason) {
        if (recent[reason] == 0) continue;
        line += separator + std::to_string(recent[reason]) + " " + RelayFrame::reasonName(reason);
        separator = ", ";
        recent[reason] = 0;
    }
    std::printf("%s), the last from %s\n", line.c_str(), lastAddress.empty() ? "a proxied connection" : lastAddress.c_str());
    std::fflush(stdout);
    recentCount = 0;
    loggedAt = now;
}
