#pragma once
// What the boards are owed, in one place: a screen's set-up a board did not confirm, a setting a board
// did not confirm (a speaker level or a listening source: the operator's, a put-back's, a park's), a
// screen's put-back that the leave-taking's bound cut. Each debt is kept under its owner and kind (whose
// it is and what of it): a newer one of the same owner and kind on a board takes the older's place, as
// the board's newest. A debt confirmed, or settled (a newer setting of it came), is owed no more.
//
// A debt is told again on its board's own line of work (BoardScheduler), as a job of its owner and of a
// kind of its own (retellKind: the owner cancels it as it cancels its own requests), once the board is heard
// at or after the tick its last try ended; a board's debts go in the order they were owed, so the newest ends
// on the board. A debt told again that fails while the board answers (a refusal) waits ever longer before the
// next time. A watcher looks at the boards every lookMs from the first debt on.

#include "core/model/BoardLines.h"
#include "core/model/BoardScheduler.h"
#include "platform/base/Event.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class OwedWork {
public:
    // On the board's line, with the job's cancel: 1 when the board confirmed it, 0 when not, kNotNow
    // when nothing was sent (the debt stays as it was: a run's body has the board).
    using Tell = std::function<int(plat::Event* cancel)>;
    static constexpr int kNotNow = -1;
    static constexpr std::uint32_t kLookMs = 250;
    // The wait before a debt refused by a board that answers is told again, doubled at each refusal.
    static constexpr std::uint32_t kRetellFirstMs = 1000;
    static constexpr std::uint32_t kRetellMaxMs = 30000;
    static constexpr std::uint32_t kTellLimitMs = 3000;

    // lastHeard: any thread, the tick the board was last heard (0: never).
    OwedWork(std::function<std::uint32_t(BoardLines::Line)> lastHeard, BoardScheduler& scheduler,
             std::uint32_t lookMs = kLookMs);
    OwedWork(const OwedWork&) = delete;
    OwedWork& operator=(const OwedWork&) = delete;
    ~OwedWork();

    // Any thread: the owner's debt of this kind to the board, newest of the board; `since` is the tick
    // its last try ended.
    void owe(BoardLines::Line line, const void* owner, int kind, Tell tell, std::uint32_t since);
    // Any thread: the debt is owed no more.
    void settle(BoardLines::Line line, const void* owner, int kind);
    bool owes(BoardLines::Line line, const void* owner, int kind) const;
    // On the board's line: the debt told now; 1 when it is not owed any more.
    int tell(BoardLines::Line line, const void* owner, int kind, plat::Event* cancel);
    // On the board's line: the board's debts of this kind (any owner) told now, oldest first; 1 when
    // none of them is owed any more.
    int tellKind(BoardLines::Line line, int kind, plat::Event* cancel);
    // Every debt of the owner settled, and the jobs that tell them ended (the owner goes away).
    void forget(const void* owner);
    // Any thread: whether this thread is telling a debt again (a setting sent there is an old one, not
    // a newer one that settles the others).
    static bool retelling();
    // The kind of the jobs that tell again the debts of a kind: never in place of the owner's own.
    static constexpr int retellKind(int kind) { return kind | 0x40000000; }
    std::uint32_t lastHeard(BoardLines::Line line) const { return lastHeard_ ? lastHeard_(line) : 0; }
    // How often the watcher has looked at the boards.
    std::uint64_t looks() const;
    // Ends the watcher; a later debt starts it again.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Debt {
        BoardLines::Line line;
        const void* owner;
        int kind;
        Tell tell;
        std::uint32_t since;
        std::uint64_t id; // this debt, as owed (a newer one of its owner and kind has another)
        int refused = 0;  // told again and refused by a board that answered
        Clock::time_point notBefore{};
        std::weak_ptr<void> posted; // alive while a job that tells it waits or runs
    };

    // On the board's line: the debt told, what came of it noted; 1 when it is not owed any more.
    int tellDebt(std::uint64_t id, plat::Event* cancel);
    void watch();
    std::vector<Debt>::iterator find(BoardLines::Line line, const void* owner, int kind);

    const std::function<std::uint32_t(BoardLines::Line)> lastHeard_;
    BoardScheduler& scheduler_;
    const std::uint32_t lookMs_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Debt> debts_;       // oldest first
    std::set<const void*> posters_; // whose jobs the watcher posted
    std::uint64_t nextId_ = 1;
    bool stopping_ = false;
    std::uint64_t looks_ = 0;
    std::thread watcher_;
};
