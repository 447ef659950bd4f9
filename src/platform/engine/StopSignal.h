#pragma once
// Ctrl-C (SIGINT) and SIGTERM end a run the way closing the window does, headless or
// windowed: the main loop stops after the frame it is in, and the program saves and closes
// what a normal exit saves and closes. A second signal ends the process at once (the default
// action), for a run that no longer reaches its loop.
namespace ct {

class StopSignal {
public:
    // Takes SIGINT and SIGTERM over (before SDL starts, which then leaves them to us).
    static void Install();
    // The signal that asked the run to stop, or 0.
    static int Received();
    // After the clean exit: ends the process by the same signal, so that a shell or a caller
    // sees the run was stopped (a shell loop stops on Ctrl-C). Returns when no signal came.
    static void EndBySameSignal();
};

}  // namespace ct
