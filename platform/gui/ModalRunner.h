#pragma once
// Every modal dialog runs through one runner. The ordinary runner shows the dialog on the operator's
// screen and runs a nested event loop until the dialog ends; tests put in a runner that answers
// dialogs from a script.

namespace plat {

class Dialog;

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Runs the dialog to its end on the UI thread; returns its result (-1 when it could not be built).
    virtual int run(Dialog& dialog) = 0;

    static ModalRunner& current();
    // nullptr puts the event-loop runner back. The runner must outlive its use.
    static void setCurrent(ModalRunner* runner);
};

class EventLoopModalRunner : public ModalRunner {
public:
    int run(Dialog& dialog) override;
};

} // namespace plat
