#include "platform/engine/StopSignal.h"

#include <SDL.h>

#include <csignal>

namespace ct {
namespace {

volatile std::sig_atomic_t gReceived = 0;

extern "C" void OnStopSignal(int signal) { gReceived = signal; }

}  // namespace

void StopSignal::Install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking wait (the network-time receive) returns early. SA_RESETHAND:
    // the next signal has the default effect.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal::Received() { return gReceived; }

void StopSignal::EndBySameSignal() {
    const int signal = gReceived;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace ct
