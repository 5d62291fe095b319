/*
 * Times a run of frames by three clocks and prints the averages. start() stores each reading
 * negated and stop() adds the later one, so the fields hold elapsed time only after both have run,
 * and print() relies on that. Both must be called on the same thread, because the thread CPU clock
 * reads whichever thread asks.
 */
#include "bench/Measurement.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace {

int64_t nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024; // kilobytes on Linux
}

} // namespace

void Measurement::start() {
    wallNs = -nanoseconds(CLOCK_MONOTONIC);
    mainCpuNs = -nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    processCpuNs = -nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
}

void Measurement::stop() {
    wallNs += nanoseconds(CLOCK_MONOTONIC);
    mainCpuNs += nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    processCpuNs += nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
}

void Measurement::print(const char* scene, int frames) const {
    const double seconds = double(wallNs) * 1e-9;
    // Turns total nanoseconds into milliseconds per frame: 5e9 ns over 300 frames gives 16.667.
    // frames must not be 0.
    const double perFrameMs = 1e-6 / frames;
    std::printf("scene=%s frames=%d fps=%.1f ms_per_frame=%.3f main_cpu_ms=%.3f other_cpu_ms=%.3f "
                "peak_rss_mb=%.1f\n",
                scene, frames, frames / seconds, double(wallNs) * perFrameMs, double(mainCpuNs) * perFrameMs,
                double(processCpuNs - mainCpuNs) * perFrameMs, peakResidentMb());
    std::fflush(stdout);
}

void Measurement::printStartup(const char* scene) {
    const char* launch = std::getenv("ZAPRA_LAUNCH_NS");
    const double startupMs =
        launch ? double(nanoseconds(CLOCK_REALTIME) - std::strtoll(launch, nullptr, 10)) * 1e-6 : -1;
    std::printf("scene=%s startup_ms=%.1f peak_rss_mb=%.1f\n", scene, startupMs, peakResidentMb());
    std::fflush(stdout);
}
