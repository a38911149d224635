#pragma once
// Board requests the UI thread has to wait for, run on a worker instead: meanwhile the UI thread turns
// a nested event loop that paints and serves posted and sent messages (notifications, other workers'
// modal requests) but takes no operator input, so a silent board cannot freeze the screen and nobody
// can act on the boards half-way. Returns once the work has ended.

#include "core/model/ThreadProxy.h"
#include "core/model/WorkerThread.h"

#include "platform/base/Event.h"

#include <functional>
#include <vector>

class QEventLoop;

class BoardWorkWait : public ThreadProxy {
public:
    using Work = std::function<void(plat::Event* cancel)>;

    // UI thread. The work gets the worker's stop event as the cancel object of its requests. With a
    // limit, the event is set once that many milliseconds have passed: the requests still running end
    // and the later ones are not sent, so a silent board holds the screen no longer than the limit.
    static void run(const Work& work, std::uint32_t limitMs = plat::kInfinite);

    // How long leaving a test screen (and so the program's exit) waits for its restore requests.
    static constexpr std::uint32_t kRestoreLimitMs = 800;
    // The requests that put the boards back as a test screen is left, all of them within
    // kRestoreLimitMs: a silent board holds neither the next screen nor the exit longer. Every test
    // screen's leave-taking goes through here.
    static void restore(const Work& work) { run(work, kRestoreLimitMs); }

    // UI thread. The operator's input that comes as posted messages (front-panel keys, knob steps,
    // pair picks) waits for the work as taps do (a deviation: see the list in docs/architecture.md).
    // While work runs, `repost` is kept and called, in the order given, once the last work has ended
    // (it posts the input again); true then. False, and nothing kept, when no work runs.
    static bool holdInput(std::function<void()> repost);

    void proxyThreadProc(std::uintptr_t param) override;

private:
    BoardWorkWait(const Work& work, QEventLoop& loop) : work_(work), loop_(loop) {}

    const Work& work_;
    QEventLoop& loop_;
    WorkerThread worker_;

    // The UI thread's: the runs under way (one inside another's loop counts too) and the input held.
    static int running_;
    static std::vector<std::function<void()>> held_;
};
