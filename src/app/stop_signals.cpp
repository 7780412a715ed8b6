/*
 * The table kStopSignals drives both the installing of the handler and the lookup of names, so a
 * new stop signal needs one entry there. Handler and program meet in gStopSignal, which keeps the
 * first signal's number and is not reset here.
 */
#include "app/stop_signals.h"

#include <signal.h>

#include <array>

namespace lf::app {

namespace {

struct StopSignal {
    int number;
    const char* name;
};

constexpr std::array<StopSignal, 8> kStopSignals{{{SIGINT, "SIGINT"},
                                                  {SIGTERM, "SIGTERM"},
                                                  {SIGHUP, "SIGHUP"},
                                                  {SIGQUIT, "SIGQUIT"},
                                                  {SIGUSR1, "SIGUSR1"},
                                                  {SIGUSR2, "SIGUSR2"},
                                                  {SIGALRM, "SIGALRM"},
                                                  {SIGXCPU, "SIGXCPU"}}};

// A type that a handler may write while the interrupted code reads it; volatile makes each poll
// read it afresh.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void NoteStopSignal(int signal) {
    if (gStopSignal != 0) {
        // The second one: end now, with the status the signal's default gives.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The signal is blocked while its own handler runs, so the raised one takes effect on this
        // return.
        return;
    }
    gStopSignal = signal;
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a read or write of the store in flight finishes as usual.
    action.sa_flags = SA_RESTART;
    for (const StopSignal& s : kStopSignals) sigaction(s.number, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
}

const volatile std::sig_atomic_t* StopSignalFlag() {
    return &gStopSignal;
}

const char* StopSignalName(int signal) {
    for (const StopSignal& s : kStopSignals)
        if (s.number == signal) return s.name;
    return "a signal";
}

}  // namespace lf::app
