#pragma once
// What the benchmark programs measure of a run of frames: wall time, the CPU time of the main
// thread and of the rest of the process (Mesa's rasteriser threads), start-up time and peak
// memory. Each program prints one line of key=value pairs for bench/run.sh to gather.
#include <cstdint>

class Measurement {
public:
    void start(); // before the first counted frame, on the main thread
    void stop();  // after the last counted frame has been swapped
    // scene=NAME frames=N fps ms_per_frame main_cpu_ms other_cpu_ms (per frame) peak_rss_mb.
    void print(const char* scene, int frames) const;
    // scene=NAME startup_ms peak_rss_mb: the time since ZAPRA_LAUNCH_NS (nanoseconds since the
    // epoch, written by the launcher just before it started the program); -1 without it.
    static void printStartup(const char* scene);

private:
    int64_t wallNs = 0, mainCpuNs = 0, processCpuNs = 0;
};
