/*
 * Keeps debts (work owed to a board line by an owner and kind) and runs a watcher thread that
 * posts each one to the scheduler again once the board has been heard from since its last telling.
 * owe() replaces any debt with the same line, owner and kind under a fresh id, and tellDebt() runs
 * the tell without the mutex and matches its result back by that id, so a debt settled or replaced
 * meanwhile is left alone. Each posted job holds a token seen through a weak pointer, so a debt or
 * line is not posted again while its job lives. Thread-local scopes let a tell learn that it is a
 * retelling and which ask it serves.
 */
#include "core/model/OwedWork.h"

#include "platform/base/Schedule.h"
#include "platform/base/Tick.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {
// Depth of live TellingAgain scopes on this thread; nesting counts, so retelling() stays true
// until the outermost ends.
thread_local int tTelling = 0;
thread_local std::uint64_t tAskMade = 0;
// Pre-incremented, so ask numbers start at 1 and 0 can mean none.
std::atomic<std::uint64_t> gAsksMade{0};
} // namespace

OwedWork::OwedWork(std::function<std::uint32_t(BoardLines::Line)> lastHeard, BoardScheduler& scheduler,
                   std::uint32_t lookMs)
    : lastHeard_(std::move(lastHeard)), scheduler_(scheduler), lookMs_(lookMs) {}

OwedWork::~OwedWork() {
    // The watcher is stopped first so it cannot post a job for an owner after that owner is
    // forgotten.
    stop();
    std::set<const void*> owners;
    {
        std::lock_guard lock(mutex_);
        owners.swap(posters_);
        debts_.clear();
    }
    for (const char& owner : asksOwner_)
        owners.insert(&owner);
    // A job that tells a debt must not outlive the place it names.
    for (const void* owner : owners)
        scheduler_.forget(owner);
}

bool OwedWork::heardSince(std::uint32_t heard, std::uint32_t since) {
    // The difference read as signed keeps order across the tick wrap: since 0xFFFFFFF0 and heard
    // 0x10 give 32, heard; heard 5 and since 10 give -5, not heard. A heard of 0 never counts.
    return heard != 0 && static_cast<std::int32_t>(heard - since) >= 0;
}

OwedWork::TellingAgain::TellingAgain() {
    ++tTelling;
}

OwedWork::TellingAgain::~TellingAgain() {
    --tTelling;
}

bool OwedWork::retelling() {
    return tTelling > 0;
}

std::uint64_t OwedWork::nextAskNumber() {
    return ++gAsksMade;
}

OwedWork::AskMade::AskMade(std::uint64_t number) : outer_(tAskMade) {
    // The outer number comes back in the destructor, so nested scopes on one thread each see their
    // own ask.
    tAskMade = number;
}

OwedWork::AskMade::~AskMade() {
    tAskMade = outer_;
}

std::uint64_t OwedWork::AskMade::current() {
    return tAskMade;
}

std::vector<OwedWork::Debt>::iterator OwedWork::find(BoardLines::Line line, const void* owner, int kind) {
    return std::find_if(debts_.begin(), debts_.end(),
                        [&](const Debt& d) { return d.line == line && d.owner == owner && d.kind == kind; });
}

void OwedWork::owe(BoardLines::Line line, const void* owner, int kind, Tell tell, std::uint32_t since) {
    std::lock_guard lock(mutex_);
    auto it = find(line, owner, kind);
    // Erasing and re-adding gives a new id and puts the debt last: a job already posted for the
    // old id finds nothing and returns 1, and the watcher posts in list order, so the newest goes
    // last.
    if (it != debts_.end()) debts_.erase(it);
    debts_.push_back(Debt{line, owner, kind, std::move(tell), since, nextId_++});
    startWatcher();
}

void OwedWork::settle(BoardLines::Line line, const void* owner, int kind) {
    std::lock_guard lock(mutex_);
    auto it = find(line, owner, kind);
    if (it != debts_.end()) debts_.erase(it);
}

bool OwedWork::owes(BoardLines::Line line, const void* owner, int kind) const {
    std::lock_guard lock(mutex_);
    return std::any_of(debts_.begin(), debts_.end(),
                       [&](const Debt& d) { return d.line == line && d.owner == owner && d.kind == kind; });
}

void OwedWork::forget(const void* owner) {
    {
        std::lock_guard lock(holdsMutex_);
        std::erase_if(holds_, [&](const auto& h) { return h.first == owner; });
    }
    std::vector<std::shared_ptr<Ask>> gone;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(debts_, [&](const Debt& d) { return d.owner == owner; });
        posters_.erase(owner);
        for (Asks& asks : asks_) {
            std::erase_if(asks.log, [&](const std::shared_ptr<Ask>& a) {
                if (a->owner != owner) return false;
                gone.push_back(a);
                return true;
            });
            dropConfirmedHead(asks);
        }
    }
    scheduler_.forget(owner);
    // Whoever's job tells one of its asks now, the owner is not called once this returns; a telling
    // again of it ends at once.
    if (std::any_of(gone.begin(), gone.end(), [this](const std::shared_ptr<Ask>& a) {
            std::lock_guard lock(mutex_);
            return a->telling > 0;
        }))
        cutRetelling();
    std::unique_lock lock(mutex_);
    // Each telling signals untold_ as it ends, so this returns only once every removed ask's
    // telling count is 0.
    for (const auto& entry : gone)
        waitUntold(*entry, lock);
}

int OwedWork::tell(BoardLines::Line line, const void* owner, int kind, plat::Event* cancel) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = find(line, owner, kind);
        if (it == debts_.end()) return 1;
        id = it->id;
    }
    return tellDebt(id, cancel);
}

int OwedWork::tellKind(BoardLines::Line line, int kind, plat::Event* cancel) {
    std::vector<std::uint64_t> ids;
    {
        std::lock_guard lock(mutex_);
        for (const Debt& d : debts_)
            if (d.line == line && d.kind == kind) ids.push_back(d.id);
    }
    int all = 1;
    // Each id is looked up again, so a debt settled during an earlier tell counts as done; 1 only
    // when every tell gave 1, and 1 when there were none.
    for (std::uint64_t id : ids)
        if (tellDebt(id, cancel) != 1) all = 0;
    return all;
}

int OwedWork::tellDebt(std::uint64_t id, plat::Event* cancel) {
    Tell tell;
    BoardLines::Line line{};
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(debts_.begin(), debts_.end(), [&](const Debt& d) { return d.id == id; });
        if (it == debts_.end()) return 1; // settled meanwhile, or owed anew (that one goes itself)
        // A copy, so the tell can run after the mutex is released even if the debt is erased
        // meanwhile.
        tell = it->tell;
        line = it->line;
    }
    const std::uint32_t began = plat::tickCount();
    int result = 0;
    {
        TellingAgain telling;
        result = tell(cancel);
    }
    const std::uint32_t ended = plat::tickCount();
    std::lock_guard lock(mutex_);
    auto it = std::find_if(debts_.begin(), debts_.end(), [&](const Debt& d) { return d.id == id; });
    // Settled or replaced during the tell: the result is passed on, kNotNow as 0, and nothing
    // recorded.
    if (it == debts_.end()) return result == kNotNow ? 0 : result;
    if (result == 1) {
        debts_.erase(it);
        return 1;
    }
    if (result == kNotNow) return 0;
    it->since = ended;
    if (heardSince(lastHeard(line), began)) {
        // The board answered meanwhile and the debt was still not taken (refused, or the board came back
        // as the tries ended): told again, ever less often, without waiting to hear the board once more.
        it->since = began;
        // With refused at 0, 1 and 2 the wait is kRetellFirstMs times 1, 2 and 4; from 5 on it
        // stays at 32 times, never above kRetellMaxMs.
        const std::uint32_t waitMs =
            std::min<std::uint32_t>(kRetellFirstMs << std::min(it->refused, 5), kRetellMaxMs);
        ++it->refused;
        it->notBefore = plat::now() + std::chrono::milliseconds(waitMs);
    }
    return 0;
}

void OwedWork::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        plat::waitUntil(wake_, lock, plat::now() + std::chrono::milliseconds(lookMs_),
                        [this] { return stopping_; });
        if (stopping_) return;
        struct Due {
            BoardLines::Line line;
            const void* owner;
            int kind;
            std::uint64_t id;
            std::shared_ptr<void> posted;
        };
        std::vector<Due> due;
        ++looks_;
        const auto now = plat::now();
        for (Debt& d : debts_) {
            // Skipped while an earlier job's token lives, while the backoff runs, or until the
            // board is heard after since.
            if (!d.posted.expired() || now < d.notBefore || !heardSince(lastHeard(d.line), d.since)) continue;
            auto posted = std::make_shared<int>(0);
            d.posted = posted;
            // Recorded so the destructor can make the scheduler forget this owner's jobs.
            posters_.insert(d.owner);
            due.push_back({d.line, d.owner, d.kind, d.id, posted});
        }
        std::vector<std::pair<BoardLines::Line, std::shared_ptr<void>>> asksDue;
        for (BoardLines::Line line : BoardLines::kEach) {
            Asks& asks = asks_[BoardLines::index(line)];
            if (!asks.posted.expired() || now < asks.notBefore || !this->asksDue(line)) continue;
            auto posted = std::make_shared<int>(0);
            asks.posted = posted;
            asksDue.emplace_back(line, std::move(posted));
        }
        if (due.empty() && asksDue.empty()) continue;
        // Posted without the mutex, so debts can be owed, settled and told meanwhile; each job's
        // lambda holds its token until the scheduler drops it.
        lock.unlock();
        for (auto& [line, posted] : asksDue)
            scheduler_.post({&asksOwner_[BoardLines::index(line)],
                             [this, line = line, posted = std::move(posted)](plat::Event* cancel) {
                                 return retellAsks(line, cancel);
                             },
                             {},
                             retellKind(kAsksKind),
                             kTellLimitMs,
                             static_cast<unsigned>(line)});
        // Oldest first on each line: the newest ends on the board.
        for (Due& d : due)
            scheduler_.post({d.owner,
                             [this, id = d.id, posted = std::move(d.posted)](plat::Event* cancel) {
                                 return tellDebt(id, cancel);
                             },
                             {},
                             retellKind(d.kind),
                             kTellLimitMs,
                             static_cast<unsigned>(d.line)});
        lock.lock();
    }
}

std::uint64_t OwedWork::looks() const {
    std::lock_guard lock(mutex_);
    return looks_;
}

void OwedWork::startWatcher() {
    // Called under mutex_; one watcher at a time. After stop() watcher_ is empty, so a later owe()
    // starts a new one with stopping_ cleared.
    if (watcher_.joinable()) return;
    stopping_ = false;
    watcher_ = plat::startThread([this] { watch(); });
}

void OwedWork::stop() {
    std::thread watcher;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Swapped out under the lock; joined after releasing it, since watch() must retake the
        // mutex to see stopping_ and return.
        watcher.swap(watcher_);
    }
    wake_.notify_all();
    plat::joinThread(watcher);
}
