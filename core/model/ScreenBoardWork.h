#pragma once
// A test screen's board work around its runs, without the screen: its set-up as it is shown, its
// put-back as it is left, the readiness of each run, and a set-up that a board did not confirm told
// again once the board answers.
//
// Each board has its own part of the set-up and of the put-back, sent on that board's line of work
// (BoardScheduler) through the screen's requests, so one board's silence never holds another's. A
// set-up is bounded (kSetUpLimitMs); a screen that is left cancels its set-up at once. The put-back of
// a board waits until the run's body has released it (its own put-back of it done, WorkerThread), then
// sends the screen's: the body's and the screen's in order on each board, the boards side by side, all
// under kRestoreLimitMs from the leaving.
//
// A run is ready once the requests posted before its Start are done on every board: a marker goes
// down each line after them. A board whose set-up was not confirmed gets it again at the marker, and
// where the analog board still does not confirm it, the run is not ready to measure (Readiness).
// Without a run, a set-up not confirmed is sent again once the board is heard after the failure
// (retell, called now and then by the screen).

#include "core/model/BoardLines.h"
#include "core/model/BoardRequests.h"
#include "core/model/WorkerThread.h"
#include "platform/base/Event.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class ScreenBoardWork {
public:
    static constexpr int kSetUpKind = 0x5355;
    static constexpr int kPutBackKind = 0x5042;
    // A set-up's bound on each board: its requests' tries, and no longer.
    static constexpr std::uint32_t kSetUpLimitMs = 3000;
    // How long the put-back of a screen left may take: a silent board holds the next screen's set-up
    // no longer, and the exit no longer than that either.
    static constexpr std::uint32_t kRestoreLimitMs = 800;
    // The first wait before a set-up refused by a board that answers is sent again, doubled at each
    // refusal up to kRetellMaxMs.
    static constexpr std::uint32_t kRetellFirstMs = 1000;
    static constexpr std::uint32_t kRetellMaxMs = 30000;
    // How long a put-back that ran out of time waits for the body to let go of the board.
    static constexpr std::uint32_t kReleaseWaitMs = 3000;

    struct Screen {
        // Line's thread: the board's part of the set-up; 1 when the board confirmed all of it.
        std::function<int(BoardLines::Line, plat::Event* cancel)> setUp;
        // Line's thread: the board's part of the put-back.
        std::function<void(BoardLines::Line, plat::Event* cancel)> putBack;
        // Any thread: the tick the board was last heard (0: never).
        std::function<std::uint32_t(BoardLines::Line)> lastHeard;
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

    ScreenBoardWork(BoardRequests& requests, WorkerThread& worker, Screen screen);
    ScreenBoardWork(const ScreenBoardWork&) = delete;
    ScreenBoardWork& operator=(const ScreenBoardWork&) = delete;

    // Owner's thread: the screen is shown; each board's set-up goes.
    void arrive();
    // Owner's thread: the screen is left (its run asked to stop); its set-up is cancelled and each
    // board's put-back goes.
    void leave();
    // Owner's thread: a run starts; `ready` runs on the owner's thread once the readiness is set.
    std::shared_ptr<Readiness> runStarting(std::function<void()> ready = {});
    // Owner's thread: a board's set-up not confirmed goes again where the board was heard since,
    // unless a run's body has the boards (bodyRunning).
    void retell(bool bodyRunning);
    // Whether the board's set-up was not confirmed the last time it was sent.
    bool owes(BoardLines::Line line) const { return state(line).owed.load(); }
    // Owner's thread: something of the board's set-up (a pair picked since) was not confirmed: the
    // set-up goes again as for one not confirmed.
    void owe(BoardLines::Line line);
    // Whether any board owes its set-up.
    bool owesAny() const;
    // 1 when every request's result is 1 (the board confirmed them all), else 0.
    static int allConfirmed(std::initializer_list<int> results);

private:
    struct LineState {
        std::atomic<bool> owed{false};
        std::atomic<bool> sending{false};      // a set-up of the board waits or is sent
        std::atomic<std::uint32_t> heardAt{0}; // last heard when the set-up was given up
        // The owner's thread: a board that answers and still refuses is told again ever less often.
        int retold = 0;
        std::chrono::steady_clock::time_point nextRetell{};
    };
    LineState& state(BoardLines::Line line) { return lines_[BoardLines::index(line)]; }
    const LineState& state(BoardLines::Line line) const { return lines_[BoardLines::index(line)]; }
    // Line's thread: the board's set-up sent, and what came of it noted; 1 when confirmed.
    int sendSetUp(BoardLines::Line line, plat::Event* cancel);
    void postSetUp(BoardLines::Line line);
    std::uint32_t heardNow(BoardLines::Line line) const;

    BoardRequests& requests_;
    WorkerThread& worker_;
    const Screen screen_;
    std::array<LineState, BoardLines::kCount> lines_;
};
