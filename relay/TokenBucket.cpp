/*
 * Refills on demand from the time since the last query, so no timer is needed.
 */
#include "relay/TokenBucket.h"

#include <algorithm>

void TokenBucket::refill(double now) {
    // At rate 200 and burst 400, half a second adds 100 tokens; a clock that steps back adds none.
    if (now > last) tokens = std::min(burst, tokens + (now - last) * rate);
    last = std::max(last, now);
}

bool TokenBucket::take(double amount, double now) {
    refill(now);
    if (tokens < amount) return false;
    tokens -= amount;
    return true;
}

bool TokenBucket::hasToken(double now) {
    refill(now);
    return tokens >= 1;
}

bool TokenBucket::full(double now) {
    refill(now);
    return tokens >= burst;
}
