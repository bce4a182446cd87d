/*
 * The handler only sets a flag that the program polls through Received, since little else than
 * writing a volatile sig_atomic_t is permitted there.
 */
#include "platform/core/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace engine {
namespace {
volatile std::sig_atomic_t g_received = 0;

extern "C" void OnQuitSignal(int) {
    g_received = 1;
}
} // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted calls such as read resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool QuitSignals::Received() {
    return g_received != 0;
}

void QuitSignals::Clear() {
    g_received = 0;
}

} // namespace engine
