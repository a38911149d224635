#include "core/model/ScreenBoardWork.h"

#include "platform/base/Tick.h"

#include <chrono>
#include <utility>

ScreenBoardWork::ScreenBoardWork(BoardRequests& requests, WorkerThread& worker, OwedWork& owed, Screen screen)
    : requests_(requests), worker_(worker), owed_(owed), screen_(std::move(screen)) {}

ScreenBoardWork::~ScreenBoardWork() {
    end();
}

void ScreenBoardWork::end() {
    {
        std::lock_guard lock(visitMutex_);
        ++visit_;
    }
    owed_.forget(&requests_);
}

std::uint64_t ScreenBoardWork::visit() const {
    std::lock_guard lock(visitMutex_);
    return visit_;
}

void ScreenBoardWork::noteSetUp(BoardLines::Line line, std::uint64_t visit, int result, std::uint32_t since) {
    std::lock_guard lock(visitMutex_);
    if (visit != visit_) return; // the screen was left: nothing of its set-up is owed
    if (result == 1)
        owed_.settle(line, &requests_, kSetUpKind);
    else
        owed_.owe(
            line, &requests_, kSetUpKind,
            [this, line](plat::Event* cancel) { return retellSetUp(line, cancel); }, since);
}

int ScreenBoardWork::retellSetUp(BoardLines::Line line, plat::Event* cancel) {
    if (!starting_[BoardLines::index(line)].load() && worker_.bodyRunning() &&
        !worker_.boardReleased(line).isSet())
        return OwedWork::kNotNow;
    const int result = screen_.setUp ? screen_.setUp(line, cancel) : 1;
    if (result == 1 && screen_.setUpConfirmed) screen_.setUpConfirmed(line);
    return result;
}

void ScreenBoardWork::arrive() {
    const std::uint64_t shown = [this] {
        std::lock_guard lock(visitMutex_);
        return ++visit_;
    }();
    for (BoardLines::Line line : BoardLines::kEach)
        requests_.post(
            line,
            [this, line, shown](plat::Event* cancel) {
                // What a screen left still owes the board goes first: this set-up says what comes after.
                owed_.tellKind(line, kPutBackKind, cancel);
                const int result = screen_.setUp ? screen_.setUp(line, cancel) : 1;
                noteSetUp(line, shown, result, plat::tickCount());
                return result;
            },
            {}, kSetUpKind, kSetUpLimitMs);
}

void ScreenBoardWork::owePutBack(BoardLines::Line line) {
    owed_.owe(
        line, &requests_, kPutBackKind,
        [this, line](plat::Event* cancel) { return screen_.putBack ? screen_.putBack(line, cancel) : 1; },
        plat::tickCount());
}

void ScreenBoardWork::leave() {
    {
        // From here nothing of the set-up is owed: a part still tried ends without owing it.
        std::lock_guard lock(visitMutex_);
        ++visit_;
        for (BoardLines::Line line : BoardLines::kEach)
            owed_.settle(line, &requests_, kSetUpKind);
    }
    // A set-up still tried or waiting, and its telling again, have nothing left to do: the board is free
    // for the put-back at once.
    requests_.cancel(kSetUpKind);
    requests_.cancel(kRunSetUpKind);
    requests_.cancel(OwedWork::retellKind(kSetUpKind));
    // One bound from the leaving for every board: a board let go only once another board's put-back
    // has run out of time (and cut the body's) is not put back any more, but owes it.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRestoreLimitMs);
    const std::uint64_t body = worker_.bodyNumber();
    for (BoardLines::Line line : BoardLines::kEach)
        requests_.post(
            line,
            [this, line, bound, body](plat::Event* cancel) {
                plat::Event& released = worker_.boardReleased(line);
                // A body started since (the screen chosen again) waits for what comes after this.
                const bool same = worker_.bodyNumber() == body;
                if ((same && plat::Event::waitAny(&released, cancel, plat::kInfinite) != 0) ||
                    std::chrono::steady_clock::now() >= bound) {
                    // The time ran out while the body still put this board back: its requests end
                    // now (only that body's), and the board is left to whoever comes next once the body
                    // lets it go.
                    worker_.cancelPutBack(body);
                    if (worker_.bodyNumber() == body) released.wait(kReleaseWaitMs);
                    owePutBack(line);
                    return 0;
                }
                const int result = screen_.putBack ? screen_.putBack(line, cancel) : 1;
                if (result != 1) owePutBack(line);
                return result;
            },
            {}, kPutBackKind, kRestoreLimitMs);
}

std::shared_ptr<ScreenBoardWork::Readiness> ScreenBoardWork::runStarting(std::function<void()> ready) {
    auto readiness = std::make_shared<Readiness>();
    readiness->pending_.store(static_cast<int>(BoardLines::kCount));
    const std::uint64_t shown = visit();
    for (BoardLines::Line line : BoardLines::kEach) {
        // A set-up owed goes once more before the run measures on it (never once the screen is left).
        requests_.post(
            line,
            [this, line, readiness, shown](plat::Event* cancel) {
                if (visit() != shown || !owed_.owes(line, &requests_, kSetUpKind)) return 1;
                std::atomic<bool>& starting = starting_[BoardLines::index(line)];
                starting.store(true);
                const int result = owed_.tell(line, &requests_, kSetUpKind, cancel);
                starting.store(false);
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
    return readiness;
}

bool ScreenBoardWork::owes(BoardLines::Line line) const {
    return owed_.owes(line, &requests_, kSetUpKind);
}

bool ScreenBoardWork::owesAny() const {
    for (BoardLines::Line line : BoardLines::kEach)
        if (owes(line)) return true;
    return false;
}

void ScreenBoardWork::owe(BoardLines::Line line) {
    // Nothing of it was tried just now: told again as soon as the board is heard at all.
    noteSetUp(line, visit(), 0, owed_.lastHeard(line));
}

int ScreenBoardWork::allConfirmed(std::initializer_list<int> results) {
    for (int r : results)
        if (r != 1) return 0;
    return 1;
}
