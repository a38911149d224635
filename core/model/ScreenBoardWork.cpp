#include "core/model/ScreenBoardWork.h"

#include "platform/base/Schedule.h"
#include "platform/base/Tick.h"

#include <algorithm>
#include <chrono>
#include <utility>

ScreenBoardWork::ScreenBoardWork(BoardRequests& requests, WorkerThread& worker, OwedWork& owed, Screen screen)
    : requests_(requests), worker_(worker), owed_(owed), screen_(std::move(screen)) {
    // A run's body holds the boards it has not let go of: nothing is told again on them meanwhile.
    owed_.holdBy(&requests_, [this](BoardLines::Line line) {
        return worker_.bodyRunning() && !worker_.boardReleased(line).isSet();
    });
}

ScreenBoardWork::~ScreenBoardWork() {
    end();
}

void ScreenBoardWork::end() {
    {
        std::lock_guard lock(visitMutex_);
        ++visit_;
        shown_ = false;
    }
    owed_.forget(&requests_);
}

std::uint64_t ScreenBoardWork::visit() const {
    std::lock_guard lock(visitMutex_);
    return visit_;
}

void ScreenBoardWork::askSetUp(BoardLines::Line line, std::uint32_t triedSince) {
    owed_.ask(
        line, &requests_, kSetUpKind,
        [this, line](plat::Event* cancel) { return screen_.setUp ? screen_.setUp(line, cancel) : 1; }, triedSince,
        [this, line] {
            if (screen_.setUpConfirmed) screen_.setUpConfirmed(line);
        });
}

void ScreenBoardWork::arrive() {
    const std::uint64_t shown = [this] {
        std::lock_guard lock(visitMutex_);
        shown_ = true;
        return ++visit_;
    }();
    for (BoardLines::Line line : BoardLines::kEach) {
        askSetUp(line, 0);
        requests_.post(
            line,
            [this, line, shown](plat::Event* cancel) {
                if (visit() != shown) return 0;
                // The set-up goes at once; what a screen left still owes the board follows when the board
                // was heard since it was last tried, and this set-up again after it.
                return owed_.tellAsks(line, cancel, &requests_, kSetUpKind, OwedWork::Own::First);
            },
            {}, kSetUpKind, kSetUpLimitMs);
    }
}

void ScreenBoardWork::leave() {
    {
        // From here nothing of the set-up is asked: a part still tried ends without owing it.
        std::lock_guard lock(visitMutex_);
        ++visit_;
        shown_ = false;
    }
    // The set-up is asked no more, before any telling is cut: a telling cut sends its newer asks once
    // more, never this one.
    for (BoardLines::Line line : BoardLines::kEach)
        owed_.withdraw(line, &requests_, kSetUpKind);
    // A set-up still tried or waiting, and anything told again, have nothing left to do: the board is
    // free for the put-back at once.
    requests_.cancel(kSetUpKind);
    requests_.cancel(kRunSetUpKind);
    owed_.cutRetelling();
    for (BoardLines::Line line : BoardLines::kEach) {
        owed_.ask(line, &requests_, kPutBackKind, [this, line](plat::Event* cancel) {
            return screen_.putBack ? screen_.putBack(line, cancel) : 1;
        });
    }
    // One bound from the leaving for every board: a board let go only once another board's put-back
    // has run out of time (and cut the body's) is not put back any more, but owes it.
    const auto bound = plat::now() + std::chrono::milliseconds(kRestoreLimitMs);
    const std::uint64_t body = worker_.bodyNumber();
    for (BoardLines::Line line : BoardLines::kEach)
        requests_.post(
            line,
            [this, line, bound, body](plat::Event* cancel) {
                plat::Event& released = worker_.boardReleased(line);
                // A body started since (the screen chosen again) waits for what comes after this.
                const bool same = worker_.bodyNumber() == body;
                if ((same && plat::Event::waitAny(&released, cancel, plat::kInfinite) != 0) ||
                    plat::now() >= bound) {
                    // The time ran out while the body still put this board back: its requests end
                    // now (only that body's), and the board is left to whoever comes next once the body
                    // lets it go.
                    worker_.cancelPutBack(body);
                    if (worker_.bodyNumber() == body) released.wait(kReleaseWaitMs);
                    owed_.triedAsk(line, &requests_, kPutBackKind);
                    return 0;
                }
                // A put-back another job's telling tried already waits for its board like the rest:
                // told again unheard, it would land over what that telling sent after it.
                return owed_.tellAsks(line, cancel, &requests_, kPutBackKind, OwedWork::Own::OnceHeard);
            },
            {}, kPutBackKind, kRestoreLimitMs, bound);
}

std::shared_ptr<ScreenBoardWork::Readiness> ScreenBoardWork::newReadiness() {
    auto readiness = std::make_shared<Readiness>();
    readiness->pending_.store(static_cast<int>(BoardLines::kCount));
    return readiness;
}

void ScreenBoardWork::runStarting(const std::shared_ptr<Readiness>& readiness, std::function<void()> ready) {
    const std::uint64_t shown = visit();
    for (BoardLines::Line line : BoardLines::kEach) {
        // What the board was asked and did not confirm goes once more before the run measures on it
        // (never once the screen is left): the run's body holds the board, and this is its start.
        requests_.post(
            line,
            [this, line, readiness, shown](plat::Event* cancel) {
                if (visit() != shown) return 1;
                const int result = owed_.tellAsks(line, cancel, &requests_, kSetUpKind);
                if (result != 1 && line == BoardLines::kAnalog) readiness->confirmed_.store(false);
                return result;
            },
            {}, kRunSetUpKind, kSetUpLimitMs);
        requests_.post(
            line,
            [readiness](plat::Event*) {
                if (readiness->pending_.fetch_sub(1) == 1) readiness->ready_.set();
                return 1;
            },
            // The owner hears of the readiness once, with the first answer that finds it set.
            [readiness, ready](int) {
                if (!ready || readiness->told_ || !readiness->ready_.isSet()) return;
                readiness->told_ = true;
                ready();
            },
            0); // never replaced: each run waits for its own
    }
}

bool ScreenBoardWork::owes(BoardLines::Line line) const {
    return owed_.asks(line, &requests_, kSetUpKind);
}

bool ScreenBoardWork::owesAny() const {
    for (BoardLines::Line line : BoardLines::kEach)
        if (owes(line)) return true;
    return false;
}

void ScreenBoardWork::owe(BoardLines::Line line) {
    // Nothing of it was tried just now: told again as soon as the board is heard at all.
    {
        std::lock_guard lock(visitMutex_);
        if (!shown_) return;
    }
    askSetUp(line, std::max<std::uint32_t>(owed_.lastHeard(line), 1));
}

namespace {
// The owner of the operator's pick owed beyond its screen: one for every screen.
const char kOperatorPick = 0;
constexpr int kOperatorPickKind = 0x4F50;
} // namespace

bool ScreenBoardWork::shown() const {
    std::lock_guard lock(visitMutex_);
    return shown_;
}

void ScreenBoardWork::owePick(OwedWork::Tell tell) {
    // Tried already, as the pick or the set-up that carried it: told once the board is heard.
    owed_.ask(BoardLines::kAnalog, &kOperatorPick, kOperatorPickKind, std::move(tell),
              std::max<std::uint32_t>(owed_.lastHeard(BoardLines::kAnalog), 1));
}

void ScreenBoardWork::pickMade() {
    owed_.withdraw(BoardLines::kAnalog, &kOperatorPick, kOperatorPickKind);
}

int ScreenBoardWork::allConfirmed(std::initializer_list<int> results) {
    for (int r : results)
        if (r != 1) return 0;
    return 1;
}
