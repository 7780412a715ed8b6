#pragma once
// Every signal that asks a desktop program to end (SIGINT, SIGTERM, SIGHUP from a closed
// terminal or a logout, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU) ends a run cleanly: the
// handler only notes the signal, the frame loop sees it through the app's quit request and stops
// at the next frame, and main prints the summary, closes the store and the analytics file, and
// exits with 128 + the signal (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP).
//
// A second stop signal ends the program at once, as the signal's default would: whatever holds
// up the clean end (a file system that does not answer), the player can always leave.
//
// SIGPIPE and SIGXFSZ are ignored: a closed standard output or a file-size limit makes a write
// fail with EPIPE or EFBIG, which the summary, the log and the store handle as a write that
// failed (the store as a full disk), instead of killing the game mid-write.

#include <csignal>

namespace lf::app {

// Installs the handlers. Called before any backend starts: SDL then leaves them in place (it
// only takes signals whose handler is still the default), in the window as headless.
void InstallStopSignals();

// The flag the handlers set: 0, or the number of the signal that arrived.
const volatile std::sig_atomic_t* StopSignalFlag();

// "SIGINT", "SIGTERM", "SIGHUP", ... for the stop signals, "a signal" for any other.
const char* StopSignalName(int signal);

}  // namespace lf::app
