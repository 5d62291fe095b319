#pragma once
// Turns measured frame times into whole ticks of the world: as many ticks as the time since the
// last frame calls for, the remainder carried to the next frame, and a frame longer than
// maxFrameSeconds (a stall, a debugger, a screenshot) counted as only that long, so nothing jumps.
class TickPacer {
public:
    static constexpr double maxFrameSeconds = 0.25;

    explicit TickPacer(double tickSeconds) : tickSeconds(tickSeconds) {}

    // Ticks to run for a frame that lasted `seconds` (negative counts as 0).
    int ticksFor(double seconds);
    // How far play has gone past the last tick, as a fraction of a tick (0..1): where to draw
    // between the last two ticks.
    float between() const { return float(carried / tickSeconds); }

private:
    double tickSeconds;
    double carried = 0; // seconds of frames not yet ticked, below one tick
};
