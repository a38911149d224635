#pragma once
// A board feature's result: an Observable whose parser stores a reply's values (notifying only on a
// change) and then always signals the commands waiting on it. Direct waiters are signalled on the
// thread that parses (the reader thread); UI waiters on the UI thread, through WM_APP+3 wParam 1.
//
// Once detachWaiter returns, the command is not being signalled and will not be again, so a request
// may attach a local command, execute it and detach it while the reader thread signals the list.

#include "core/model/Observable.h"

#include "platform/base/UiBridge.h"

#include <cstdint>
#include <mutex>
#include <vector>

class BoardCommand;

class BoardResult : public Observable {
public:
    BoardResult();
    ~BoardResult() override;

    // Null command: nothing. An entry for the same command only gets its id replaced.
    virtual void attachWaiter(BoardCommand* command, std::uint32_t id, int uiThread);
    // Removes the command from the UI waiter list and then from the direct list.
    virtual void detachWaiter(BoardCommand* command);
    // uiOnly 0: the direct waiters, here and now; then the UI waiters: at once on the UI thread, else
    // posted to the main window (nothing before it exists).
    virtual void signalWaiters(int uiOnly);

    // The main window's WM_APP+3 (wParam 1) handler: signalWaiters(1) of the result in lParam, if it lives.
    static void dispatchUiSignal(plat::LParam result);

    std::size_t waiterCount(bool uiList) const;

private:
    struct Waiter {
        BoardCommand* command;
        std::uint32_t id;
    };
    static void attachTo(std::vector<Waiter>& list, BoardCommand* command, std::uint32_t id);

    std::vector<Waiter> direct_;
    std::vector<Waiter> ui_;
    mutable std::mutex waitMutex_; // held while signalling, so a detach waits for a signal in progress
};
