#pragma once
// What the start-up worker runs: the steps that bring the device up, and the shut-down steps it runs
// once stopped. The program's own are `StartupSequence`; tests and the splash's tests put in their own.

class StartupThread;

class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    // On the worker: every start-up step, ending with "Starting application ..." and WM_APP+8 to the
    // main window.
    virtual void startUp(StartupThread& worker) = 0;
    // On the worker, after its stop event was set: stops the workers the start-up began and closes the
    // links.
    virtual void shutDown(StartupThread& worker) = 0;
};
