/*
 * Keeps the latest SIGINT or SIGTERM in a flag that the run polls, and later ends the process by
 * it. The handler passes the signal on to the one it replaced, so catchStopSignals has to come
 * after that one is installed.
 */
#include "game/process/stop_signals.h"

#include <csignal>
#include <utility>

namespace game {

namespace {

volatile std::sig_atomic_t caught = 0;
struct sigaction previousInterrupt = {};
struct sigaction previousTerminate = {};

void onStopSignal(int signal) {
    caught = signal;
    const struct sigaction& previous = signal == SIGINT ? previousInterrupt : previousTerminate;
    const bool plainHandler = !(previous.sa_flags & SA_SIGINFO);
    // SIG_DFL and SIG_IGN are not functions to call, and an SA_SIGINFO handler takes other
    // arguments.
    if (plainHandler && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) previous.sa_handler(signal);
}

}  // namespace

void catchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (auto [signal, previous] : {std::pair{SIGINT, &previousInterrupt}, std::pair{SIGTERM, &previousTerminate}}) {
        // Stored first, because onStopSignal reads it as soon as it is installed.
        sigaction(signal, nullptr, previous);
        if (previous->sa_handler == SIG_IGN && !(previous->sa_flags & SA_SIGINFO)) continue;  // started ignoring it
        sigaction(signal, &action, nullptr);
    }
}

int caughtStopSignal() { return caught; }

void endByCaughtSignal() {
    const int signal = caught;
    if (signal == 0) return;
    // Without the default action, raise would only run onStopSignal again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace game
