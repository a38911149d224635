#pragma once
// What the boards are owed, in one place.
//
// The screens' asks. Each board keeps the screens' set-ups and put-backs in the order they were asked
// (a screen's set-up at its arrival, its put-back at its leaving, an older visit of a screen being an
// older ask): the board's wanted state is what they leave on it, sent in that order. An ask the board
// confirmed, with every ask before it confirmed too, is on the board and leaves the log. From the first
// ask not confirmed, the log is told whole, oldest first, the screen in front last: an ask sent makes
// every newer one unconfirmed again, and each goes again after it in the same telling, so no older
// value stays on a board after a newer ask. An ask told and not confirmed is confirmed once the board
// is seen to have taken all of it: each request of its telling that ended unanswered answered since by
// a stored reply (to its last send, not waited for), with nothing older sent after it (LateReplies).
// An ask already tried whose board has not been heard since waits for the board (a silent board holds
// the next screen's set-up no longer than the put-back's own bound); one never tried goes at once. A
// run's body holds its boards (a screen's hold, below): from its run's marker until the body lets a
// board go, nothing is told again on that board but by the run's own start.
//
// Settings. A setting a board did not confirm (a speaker level or a listening source: the operator's, a
// put-back's, a park's) is kept under its owner and kind (whose it is and what of it): a newer one of
// the same owner and kind on a board takes the older's place, as the board's newest. A debt confirmed,
// or settled (a newer setting of it came), is owed no more.
//
// Either is told again on its board's own line of work (BoardScheduler), once the board is heard at or
// after the tick its last try ended; a board's debts go in the order they were owed, so the newest ends
// on the board. What is told again and fails while the board answers (a refusal) waits ever longer
// before the next time. A watcher looks at the boards every lookMs from the first debt on.

#include "core/model/BoardLines.h"
#include "core/model/BoardScheduler.h"
#include "core/model/LateReplies.h"
#include "platform/base/Event.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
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
    // The kind of the watcher's jobs that tell a board's asks again.
    static constexpr int kAsksKind = 0x41534B;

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
    // Any thread: the owner's ask of this kind (a screen's set-up or put-back) is the board's newest;
    // an older one of the same owner and kind leaves the log. `triedSince`: not to be sent before the
    // board is heard at or after that tick (nonzero), as for an ask already tried.
    void ask(BoardLines::Line line, const void* owner, int kind, Tell tell, std::uint32_t triedSince = 0,
             std::function<void()> confirmedAgain = {});
    // Any thread: the owner's ask of this kind is no more wanted (a screen left owes nothing of its
    // set-up).
    void withdraw(BoardLines::Line line, const void* owner, int kind);
    // Any thread: the owner's ask was tried just now and not confirmed (its bound cut it).
    void triedAsk(BoardLines::Line line, const void* owner, int kind);
    // Whether the owner's ask of this kind waits to be confirmed.
    bool asks(BoardLines::Line line, const void* owner, int kind) const;
    // How the caller's own ask goes in its telling.
    enum class Own {
        Always,    // in its place, whether or not the board was heard since its last try (a run's start)
        First,     // before anything older, and again after what older is told (a screen's arrival)
        OnceHeard, // as any other: tried already by another telling, once the board was heard since
                   // (a put-back: no second round of its tries over what that telling sent after it)
    };
    // On the board's line: the board's asks told from the first not confirmed (above), the owner's ask
    // of this kind as `own` says; 1 when that ask is confirmed or is not in the log, else 0.
    int tellAsks(BoardLines::Line line, plat::Event* cancel, const void* owner = nullptr, int kind = 0,
                 Own own = Own::Always);
    // Any thread: whether the owner's run holds the board; the owner's until forget().
    void holdBy(const void* owner, std::function<bool(BoardLines::Line)> holds);
    // Any thread: what is being told again on any board ends now, the asks and the debts (a screen
    // leaves: its put-back is next).
    void cutRetelling();
    // Every debt and ask of the owner settled, its hold ended, the jobs that tell them ended and no
    // telling of its asks still running (the owner goes away).
    void forget(const void* owner);
    // Any thread: whether this thread is telling a debt again (a setting sent there is an old one, not
    // a newer one that settles the others).
    static bool retelling();
    // Every ask of a board setting is numbered from one count, whoever makes it (a screen's set-up or
    // put-back here, a request posted by a screen, a panel or a key, a body's own set): the later made,
    // the higher. Any thread.
    static std::uint64_t nextAskNumber();
    // While alive, what this thread sets is of the ask made at that number (a screen's set-up or
    // put-back told, a request posted before it runs): a setting asked anew since keeps the newer value.
    class AskMade {
    public:
        explicit AskMade(std::uint64_t number);
        ~AskMade();
        AskMade(const AskMade&) = delete;
        AskMade& operator=(const AskMade&) = delete;
        // The innermost one's number on this thread (0: none).
        static std::uint64_t current();

    private:
        const std::uint64_t outer_;
    };
    // The kind of the jobs that tell again the debts of a kind: never in place of the owner's own.
    static constexpr int retellKind(int kind) { return kind | 0x40000000; }
    // Whether anything is owed to the board (a debt, or an ask not confirmed).
    bool owing(BoardLines::Line line) const;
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

    // Heard at or after the tick: a board heard in the very tick the try ended counts as heard after it.
    static bool heardSince(std::uint32_t heard, std::uint32_t since);
    // While alive, this thread tells something again (retelling()).
    class TellingAgain {
    public:
        TellingAgain();
        ~TellingAgain();
        TellingAgain(const TellingAgain&) = delete;
        TellingAgain& operator=(const TellingAgain&) = delete;
    };
    struct Ask {
        const void* owner;
        int kind;
        Tell tell;
        std::function<void()> confirmedAgain;
        std::uint64_t number; // in the order asked (nextAskNumber)
        bool confirmed = false;
        bool tried = false;
        std::uint32_t since = 0;  // the tick its last try ended
        int telling = 0;          // tellings running
        LateReplies::Record late; // what its last telling's unanswered requests may still get
    };
    struct Asks {
        std::vector<std::shared_ptr<Ask>> log; // oldest first
        int refused = 0;
        Clock::time_point notBefore{};
        std::weak_ptr<void> posted; // alive while a job that tells them again waits or runs
    };
    // Under the mutex: the board's first ask not confirmed that may go now (heard since, or never tried).
    bool asksDue(BoardLines::Line line) const;
    bool held(BoardLines::Line line) const;
    void dropConfirmedHead(Asks& asks);
    // Whether the board confirmed the ask, or took all of its last telling since (a reply to a last
    // send stored after the telling ended).
    static bool confirmedOrTaken(const Ask& ask);
    // On the board's line: the asks told again by the watcher's job, unless a run holds the board.
    int retellAsks(BoardLines::Line line, plat::Event* cancel);
    void waitUntold(const Ask& ask, std::unique_lock<std::mutex>& lock);
    // On the board's line: the debt told, what came of it noted; 1 when it is not owed any more.
    int tellDebt(std::uint64_t id, plat::Event* cancel);
    void watch();
    // Under the mutex: the watcher started, unless it runs.
    void startWatcher();
    std::vector<Debt>::iterator find(BoardLines::Line line, const void* owner, int kind);

    const std::function<std::uint32_t(BoardLines::Line)> lastHeard_;
    BoardScheduler& scheduler_;
    const std::uint32_t lookMs_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Debt> debts_;       // oldest first
    std::set<const void*> posters_; // whose jobs the watcher posted
    std::array<Asks, BoardLines::kCount> asks_;
    std::array<char, BoardLines::kCount> asksOwner_{}; // the owner of each board's retelling of asks
    mutable std::mutex holdsMutex_; // the holds, apart from the debts: a hold asks its owner's worker
    std::vector<std::pair<const void*, std::function<bool(BoardLines::Line)>>> holds_;
    std::condition_variable untold_; // a telling of an ask ended
    std::uint64_t nextId_ = 1;
    bool stopping_ = false;
    std::uint64_t looks_ = 0;
    std::thread watcher_;
};
