#pragma once
// A test screen's board work around its runs, without the screen: its set-up as it is shown, its
// put-back as it is left, and the readiness of each run.
//
// Each board has its own part of the set-up and of the put-back, sent on that board's line of work
// (BoardScheduler) through the screen's requests, so one board's silence never holds another's. A
// set-up is bounded (kSetUpLimitMs). The put-back of a board waits until the run's body has released it
// (its own put-back of it done, WorkerThread), then sends the screen's: the body's and the screen's in
// order on each board, the boards side by side, all under kRestoreLimitMs from the leaving.
//
// The set-up and the put-back are the screen's asks of each board (OwedWork, the one place of what the
// boards are owed): each board's asks are told in the order asked, and whatever a board did not confirm
// is told again from there, the screen in front last. A screen that is left asks nothing of its
// set-up any more: what of it is still tried, waits, or is owed ends there. A put-back that its bound
// cut waits for its board to be heard: the next screen's set-up goes meanwhile, and the put-back is
// told with the set-up after it once the board answers.
//
// A run holds the boards its body measures on from its start until the body lets each go: nothing is
// told again on them meanwhile. A run is ready once the requests posted before its Start are done on
// every board: a marker goes down each line after them. What a board was asked and did not confirm is
// told once more before the marker, and where the analog board still does not confirm the screen's
// set-up, the run is not ready to measure (Readiness).

#include "core/model/BoardLines.h"
#include "core/model/BoardRequests.h"
#include "core/model/OwedWork.h"
#include "core/model/WorkerThread.h"
#include "platform/base/Event.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

class ScreenBoardWork {
public:
    static constexpr int kSetUpKind = 0x5355;
    static constexpr int kPutBackKind = 0x5042;
    // A set-up told again as a run starts, before its marker.
    static constexpr int kRunSetUpKind = 0x5253;
    // A set-up's bound on each board: its requests' tries, and no longer.
    static constexpr std::uint32_t kSetUpLimitMs = 3000;
    // How long the put-back of a screen left may take: a silent board holds the next screen's set-up
    // no longer, and the exit no longer than that either.
    static constexpr std::uint32_t kRestoreLimitMs = 800;
    // How long a put-back that ran out of time waits for the body to let go of the board.
    static constexpr std::uint32_t kReleaseWaitMs = 3000;

    struct Screen {
        // Line's thread: the board's part of the set-up; 1 when the board confirmed all of it.
        std::function<int(BoardLines::Line, plat::Event* cancel)> setUp;
        // Line's thread: the board's part of the put-back; 1 when the board confirmed all of it.
        std::function<int(BoardLines::Line, plat::Event* cancel)> putBack;
        // Line's thread: the board confirmed a set-up it owed.
        std::function<void(BoardLines::Line)> setUpConfirmed;
    };

    // One run's: set once the board work posted before its Start is done.
    class Readiness {
    public:
        plat::Event& ready() { return ready_; }
        // Whether the analog board confirmed the screen's set-up; read once ready.
        bool setUpConfirmed() const { return confirmed_.load(); }

    private:
        friend class ScreenBoardWork;
        plat::Event ready_{plat::Event::Reset::Manual, false};
        std::atomic<int> pending_{0};
        std::atomic<bool> confirmed_{true};
        bool told_ = false; // the owner's thread only
    };

    ScreenBoardWork(BoardRequests& requests, WorkerThread& worker, OwedWork& owed, Screen screen);
    ScreenBoardWork(const ScreenBoardWork&) = delete;
    ScreenBoardWork& operator=(const ScreenBoardWork&) = delete;
    ~ScreenBoardWork();

    // Owner's thread: the screen is shown; each board's set-up goes.
    void arrive();
    // Owner's thread: the screen is left (its run asked to stop); its set-up ends and each board's
    // put-back goes.
    void leave();
    // Owner's thread: a run's readiness, for its body to wait on before the body is started.
    static std::shared_ptr<Readiness> newReadiness();
    // Owner's thread, once the run's body has started (and so holds its boards): the run's board work
    // before its marker; `ready` runs on the owner's thread once the readiness is set.
    void runStarting(const std::shared_ptr<Readiness>& readiness, std::function<void()> ready = {});
    // Whether the board owes the screen's set-up; whether any board does.
    bool owes(BoardLines::Line line) const;
    bool owesAny() const;
    // Owner's thread: something of the board's set-up (a pair picked since, a run's) was not
    // confirmed: the set-up is owed.
    void owe(BoardLines::Line line);
    // Owner's thread: the screen goes away; nothing of it is owed or told any more.
    void end();
    // Whether the screen is shown (arrived and not left).
    bool shown() const;
    // The operator's pick of a pair outlives the screen it was made on: one the board did not confirm
    // when its screen is left (or that fails after) is the analog board's ask until a newer pick, told
    // with what comes after it. Owner's thread.
    void owePick(OwedWork::Tell tell);
    // A newer pick is made: an older one owed beyond its screen is asked no more.
    void pickMade();
    // 1 when every request's result is 1 (the board confirmed them all), else 0.
    static int allConfirmed(std::initializer_list<int> results);

private:
    // The board's set-up asked of it anew; triedSince as OwedWork::ask.
    void askSetUp(BoardLines::Line line, std::uint32_t triedSince);
    std::uint64_t visit() const;

    BoardRequests& requests_;
    WorkerThread& worker_;
    OwedWork& owed_;
    const Screen screen_;
    mutable std::mutex visitMutex_;
    std::uint64_t visit_ = 0; // each arrive and leave begins another
    bool shown_ = false;
};
