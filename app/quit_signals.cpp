/*
 * Both signals share one handler, which only stores the signal number in a flag of a type that a
 * handler may write; the polling call returns that flag.
 */
#include "app/quit_signals.h"

namespace rillwright {
namespace {

volatile std::sig_atomic_t quit_signal = 0;

extern "C" void OnQuitSignal(int signal) {
    quit_signal = signal;
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the next one takes the default action
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int QuitSignalled() {
    return quit_signal;
}

}  // namespace rillwright
