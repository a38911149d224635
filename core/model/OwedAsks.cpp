// The screens' asks of each board, told from the first one not confirmed (OwedWork.h).
#include "core/model/OwedWork.h"

#include "core/model/FrameEach.h"

#include "platform/base/Schedule.h"
#include "platform/base/Tick.h"

#include <algorithm>
#include <optional>
#include <utility>

void OwedWork::ask(BoardLines::Line line, const void* owner, int kind, Tell tell, std::uint32_t triedSince,
                   std::function<void()> confirmedAgain) {
    std::lock_guard lock(mutex_);
    Asks& asks = asks_[BoardLines::index(line)];
    // An older one of the owner and kind still being told ends its telling as it is: its newer is
    // told after it.
    std::erase_if(asks.log,
                  [&](const std::shared_ptr<Ask>& a) { return a->owner == owner && a->kind == kind; });
    auto entry =
        std::make_shared<Ask>(Ask{owner, kind, std::move(tell), std::move(confirmedAgain), nextAskNumber()});
    if (triedSince != 0) {
        entry->tried = true;
        entry->since = triedSince;
    }
    asks.log.push_back(std::move(entry));
    asks.refused = 0;
    asks.notBefore = {};
    startWatcher();
}

void OwedWork::waitUntold(const Ask& ask, std::unique_lock<std::mutex>& lock) {
    plat::waitOn(untold_, lock, [&] { return ask.telling == 0; });
}

void OwedWork::withdraw(BoardLines::Line line, const void* owner, int kind) {
    std::lock_guard lock(mutex_);
    Asks& asks = asks_[BoardLines::index(line)];
    // One still being told ends its telling as it is (its owner is still there).
    std::erase_if(asks.log,
                  [&](const std::shared_ptr<Ask>& a) { return a->owner == owner && a->kind == kind; });
    dropConfirmedHead(asks);
}

void OwedWork::triedAsk(BoardLines::Line line, const void* owner, int kind) {
    std::lock_guard lock(mutex_);
    for (const auto& entry : asks_[BoardLines::index(line)].log)
        if (entry->owner == owner && entry->kind == kind && !entry->confirmed) {
            entry->tried = true;
            entry->since = std::max<std::uint32_t>(plat::tickCount(), 1);
        }
}

bool OwedWork::asks(BoardLines::Line line, const void* owner, int kind) const {
    std::lock_guard lock(mutex_);
    const auto& log = asks_[BoardLines::index(line)].log;
    return std::any_of(log.begin(), log.end(), [&](const std::shared_ptr<Ask>& a) {
        return a->owner == owner && a->kind == kind && !confirmedOrTaken(*a);
    });
}

bool OwedWork::confirmedOrTaken(const Ask& ask) {
    return ask.confirmed || (ask.tried && ask.telling == 0 && ask.late.taken());
}

bool OwedWork::owing(BoardLines::Line line) const {
    std::lock_guard lock(mutex_);
    const auto& log = asks_[BoardLines::index(line)].log;
    return std::any_of(log.begin(), log.end(),
                       [](const std::shared_ptr<Ask>& a) { return !confirmedOrTaken(*a); }) ||
           std::any_of(debts_.begin(), debts_.end(), [&](const Debt& d) { return d.line == line; });
}

void OwedWork::holdBy(const void* owner, std::function<bool(BoardLines::Line)> holds) {
    std::lock_guard lock(holdsMutex_);
    holds_.emplace_back(owner, std::move(holds));
}

bool OwedWork::held(BoardLines::Line line) const {
    // Not under the debts' lock: a hold asks its worker, whose owner may be waiting for a body that
    // settles a debt meanwhile.
    std::lock_guard lock(holdsMutex_);
    return std::any_of(holds_.begin(), holds_.end(), [&](const auto& h) { return h.second(line); });
}

void OwedWork::dropConfirmedHead(Asks& asks) {
    // What the board confirmed with nothing older waiting is on it: it need not go again.
    while (!asks.log.empty() && asks.log.front()->confirmed && asks.log.front()->telling == 0)
        asks.log.erase(asks.log.begin());
}

bool OwedWork::asksDue(BoardLines::Line line) const {
    const Asks& asks = asks_[BoardLines::index(line)];
    const std::uint32_t heard = lastHeard(line);
    return std::any_of(asks.log.begin(), asks.log.end(), [&](const std::shared_ptr<Ask>& a) {
        return !a->confirmed && a->tried && a->telling == 0 && heardSince(heard, a->since);
    });
}

int OwedWork::tellAsks(BoardLines::Line line, plat::Event* cancel, const void* owner, int kind, Own ownGoes) {
    Asks& asks = asks_[BoardLines::index(line)];
    // What the asks' tellings left listening and is done with: let go once the mutex is (a request
    // listening leaves its board's result then).
    std::vector<LateReplies::Record> spent;
    std::unique_lock lock(mutex_);
    auto mine = [&]() -> int {
        for (const auto& a : asks.log)
            if (a->owner == owner && a->kind == kind) return a->confirmed ? 1 : 0;
        return 1;
    };
    // An ask confirmed again (told again, or taken since) tells its screen, while it is still asked.
    auto toldConfirmed = [&](const std::shared_ptr<Ask>& entry) {
        if (!entry->confirmedAgain || std::find(asks.log.begin(), asks.log.end(), entry) == asks.log.end())
            return;
        lock.unlock();
        entry->confirmedAgain();
        lock.lock();
    };
    // One ask told, under the mutex before and after; what came of it noted.
    auto tellOne = [&](const std::shared_ptr<Ask>& entry) {
        ++entry->telling;
        const bool again = entry->tried;
        lock.unlock();
        int result = 0;
        LateReplies::Record late;
        {
            // A set made while an ask is told again is that old ask's, not a newer one (ByteBoardModel).
            std::optional<TellingAgain> telling;
            if (again) telling.emplace();
            AskMade made(entry->number);
            LateReplies listening;
            result = entry->tell ? entry->tell(cancel) : 1;
            late = listening.take();
        }
        const std::uint32_t ended = std::max<std::uint32_t>(plat::tickCount(), 1);
        lock.lock();
        // Sent (whatever came of it): every newer ask may have been undone on the board, whatever
        // came back of its own last telling.
        for (const auto& later : asks.log)
            if (later->number > entry->number) {
                later->confirmed = false;
                spent.push_back(std::exchange(later->late, {}));
            }
        entry->tried = true;
        entry->since = ended;
        entry->confirmed = result == 1;
        spent.push_back(std::exchange(entry->late, {}));
        if (entry->confirmed)
            spent.push_back(std::move(late));
        else
            entry->late = std::move(late);
        if (entry->confirmed && again) toldConfirmed(entry);
        --entry->telling;
        untold_.notify_all();
    };
    // An ask not confirmed as told whose board took all of it since (its last telling's requests each
    // answered by a reply stored later) is confirmed now, without a frame. 1 when it was.
    auto takenSince = [&](const std::shared_ptr<Ask>& entry) {
        if (entry->confirmed || !confirmedOrTaken(*entry)) return false;
        entry->confirmed = true;
        spent.push_back(std::exchange(entry->late, {}));
        toldConfirmed(entry);
        return true;
    };
    // The first ask from this number on that the board has not confirmed.
    auto unconfirmedFrom = [&](std::uint64_t number) {
        return std::find_if(asks.log.begin(), asks.log.end(), [&](const std::shared_ptr<Ask>& a) {
            return a->number >= number && !a->confirmed;
        });
    };
    bool ownTold = false;         // told before the walk
    bool olderSent = false;       // something older told after it
    std::uint64_t lastTold = 0;   // the number of the ask told last
    std::uint64_t oldestTold = 0; // and of the oldest told
    if (ownGoes == Own::First) {
        // The caller's ask goes at once; what is older and still owed follows, and the caller's again
        // after it (the walk below).
        const auto own = std::find_if(asks.log.begin(), asks.log.end(), [&](const std::shared_ptr<Ask>& a) {
            return a->owner == owner && a->kind == kind && !a->confirmed;
        });
        if (own != asks.log.end()) {
            lastTold = oldestTold = (*own)->number;
            tellOne(std::shared_ptr<Ask>(*own));
            ownTold = true;
        }
    }
    // Walks the log by the asks' numbers, under the mutex between tellings: an ask asked meanwhile is
    // newer and comes after, one withdrawn meanwhile is not told.
    std::uint64_t next = 0;
    while (!(cancel && cancel->isSet())) {
        const auto found = unconfirmedFrom(next);
        if (found == asks.log.end()) break;
        const std::shared_ptr<Ask> entry = *found;
        next = entry->number + 1;
        if (takenSince(entry)) continue;
        const bool own = owner != nullptr && entry->owner == owner && entry->kind == kind;
        const bool always = own && ownGoes != Own::OnceHeard;
        if (entry->tried && !always && !heardSince(lastHeard(line), entry->since)) continue;
        if (own && ownTold && !olderSent) continue; // nothing older undid it since
        lastTold = entry->number;
        oldestTold = oldestTold == 0 ? lastTold : std::min(oldestTold, lastTold);
        tellOne(entry);
        if (!own) olderSent = true;
    }
    if (lastTold != 0 && cancel && cancel->isSet()) {
        // Cut after something went: what the job may have undone, every newer ask (and the one cut
        // midway, when something older went before it), goes once more, a frame each and no wait, so no
        // older value stays over a newer one's; each is told again as usual.
        FrameEach once;
        for (std::uint64_t after = lastTold > oldestTold ? lastTold : lastTold + 1;;) {
            const auto found = unconfirmedFrom(after);
            if (found == asks.log.end()) break;
            const std::shared_ptr<Ask> entry = *found;
            after = entry->number + 1;
            tellOne(entry);
        }
    }
    // What the board took of this telling's asks by now counts as confirmed.
    for (const std::shared_ptr<Ask>& entry : std::vector<std::shared_ptr<Ask>>(asks.log))
        takenSince(entry);
    const int result = mine();
    dropConfirmedHead(asks);
    return result;
}

int OwedWork::retellAsks(BoardLines::Line line, plat::Event* cancel) {
    if (held(line)) return kNotNow;
    const std::uint32_t began = plat::tickCount();
    tellAsks(line, cancel);
    std::lock_guard lock(mutex_);
    Asks& asks = asks_[BoardLines::index(line)];
    const bool owing = std::any_of(asks.log.begin(), asks.log.end(),
                                   [](const std::shared_ptr<Ask>& a) { return !a->confirmed; });
    if (!owing) {
        asks.refused = 0;
        return 1;
    }
    if (heardSince(lastHeard(line), began) && !(cancel && cancel->isSet())) {
        // The board answered and still did not take it all: told again, ever less often.
        const std::uint32_t waitMs =
            std::min<std::uint32_t>(kRetellFirstMs << std::min(asks.refused, 5), kRetellMaxMs);
        ++asks.refused;
        asks.notBefore = plat::now() + std::chrono::milliseconds(waitMs);
    }
    return 0;
}

void OwedWork::cutRetelling() {
    std::vector<std::pair<const void*, int>> told;
    {
        std::lock_guard lock(mutex_);
        for (const Debt& d : debts_)
            told.emplace_back(d.owner, retellKind(d.kind));
    }
    for (const char& owner : asksOwner_)
        told.emplace_back(&owner, retellKind(kAsksKind));
    for (const auto& [owner, kind] : told)
        scheduler_.cancel(owner, kind);
}
