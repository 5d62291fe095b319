#pragma once
// A rate limit: up to `burst` units at once, refilled at `rate` units a second. Time is in
// seconds from any fixed start.
class TokenBucket {
public:
    TokenBucket() = default;
    TokenBucket(double rate, double burst, double now) : rate(rate), burst(burst), tokens(burst), last(now) {}

    // Takes `amount` units when that many are there; false (and nothing taken) otherwise.
    bool take(double amount, double now);
    // Whether there is a unit to take, without taking it.
    bool hasToken(double now);
    // Whether the bucket has refilled completely (it then remembers nothing worth keeping).
    bool full(double now);

private:
    void refill(double now);

    double rate = 0, burst = 0, tokens = 0, last = 0;
};
