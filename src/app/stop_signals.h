#pragma once
// SIGINT and SIGTERM end a run cleanly: the handler only notes the signal, the frame loop sees
// it through the app's quit request and stops at the next frame, and main prints the summary,
// closes the store and the analytics file, and exits with 128 + the signal (130, 143).

#include <csignal>

namespace lf::app {

// Installs the handlers. Called before any backend starts: SDL then leaves them in place (it
// only takes signals whose handler is still the default), in the window as headless.
void InstallStopSignals();

// The flag the handlers set: 0, or the number of the signal that arrived.
const volatile std::sig_atomic_t* StopSignalFlag();

// "SIGINT", "SIGTERM", or "a signal" for any other.
const char* StopSignalName(int signal);

}  // namespace lf::app
