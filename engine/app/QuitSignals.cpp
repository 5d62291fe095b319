/*
 * The signal handler does nothing but set a flag of a type it may write, and received() polls that
 * flag.
 */
#include "engine/app/QuitSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t signalled = 0;

void rememberSignal(int) {
    signalled = 1;
}

} // namespace

void QuitSignals::install() {
    std::signal(SIGINT, rememberSignal);
    std::signal(SIGTERM, rememberSignal);
}

bool QuitSignals::received() {
    return signalled != 0;
}
