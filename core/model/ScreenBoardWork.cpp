#include "core/model/ScreenBoardWork.h"

#include <algorithm>
#include <chrono>
#include <utility>

ScreenBoardWork::ScreenBoardWork(BoardRequests& requests, WorkerThread& worker, Screen screen)
    : requests_(requests), worker_(worker), screen_(std::move(screen)) {}

std::uint32_t ScreenBoardWork::heardNow(BoardLines::Line line) const {
    return screen_.lastHeard ? screen_.lastHeard(line) : 0;
}

int ScreenBoardWork::sendSetUp(BoardLines::Line line, plat::Event* cancel) {
    LineState& s = state(line);
    const int result = screen_.setUp ? screen_.setUp(line, cancel) : 1;
    if (result != 1) s.heardAt.store(heardNow(line));
    s.owed.store(result != 1);
    return result;
}

void ScreenBoardWork::postSetUp(BoardLines::Line line) {
    state(line).sending.store(true);
    requests_.post(
        line,
        [this, line](plat::Event* cancel) {
            const int result = sendSetUp(line, cancel);
            state(line).sending.store(false);
            return result;
        },
        {}, kSetUpKind, kSetUpLimitMs);
}

void ScreenBoardWork::arrive() {
    for (BoardLines::Line line : BoardLines::kEach) {
        state(line).retold = 0;
        state(line).nextRetell = {};
        postSetUp(line);
    }
}

void ScreenBoardWork::leave() {
    // A set-up still tried has nothing left to do: the board is free for the put-back at once.
    requests_.cancel(kSetUpKind);
    for (LineState& s : lines_) {
        s.owed.store(false);
        s.sending.store(false);
    }
    // One bound from the leaving for every board: a board let go only once another board's put-back
    // has run out of time (and cut the body's) is not put back any more.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRestoreLimitMs);
    for (BoardLines::Line line : BoardLines::kEach)
        requests_.post(
            line,
            [this, line, bound](plat::Event* cancel) {
                plat::Event& released = worker_.boardReleased(line);
                if (plat::Event::waitAny(&released, cancel, plat::kInfinite) != 0 ||
                    std::chrono::steady_clock::now() >= bound) {
                    // The time ran out while the body still put this board back: its requests end
                    // now, and the board is left to whoever comes next once the body lets it go.
                    worker_.cancelPutBack();
                    released.wait(kReleaseWaitMs);
                    return 0;
                }
                if (screen_.putBack) screen_.putBack(line, cancel);
                return 1;
            },
            {}, kPutBackKind, kRestoreLimitMs);
}

std::shared_ptr<ScreenBoardWork::Readiness> ScreenBoardWork::runStarting(std::function<void()> ready) {
    auto readiness = std::make_shared<Readiness>();
    readiness->pending_.store(static_cast<int>(BoardLines::kCount));
    for (BoardLines::Line line : BoardLines::kEach)
        requests_.post(
            line,
            [this, line, readiness](plat::Event* cancel) {
                // A set-up not confirmed goes once more before the run measures on it.
                if (state(line).owed.load()) {
                    const int result = sendSetUp(line, cancel);
                    if (result != 1 && line == BoardLines::kAnalog) readiness->confirmed_.store(false);
                }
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
    return readiness;
}

void ScreenBoardWork::owe(BoardLines::Line line) {
    LineState& s = state(line);
    s.heardAt.store(heardNow(line));
    s.owed.store(true);
}

bool ScreenBoardWork::owesAny() const {
    for (const LineState& s : lines_)
        if (s.owed.load()) return true;
    return false;
}

void ScreenBoardWork::retell(bool bodyRunning) {
    if (bodyRunning) return;
    const auto now = std::chrono::steady_clock::now();
    for (BoardLines::Line line : BoardLines::kEach) {
        LineState& s = state(line);
        if (!s.owed.load()) {
            s.retold = 0;
            continue;
        }
        if (s.sending.load() || now < s.nextRetell) continue;
        const std::uint32_t heard = heardNow(line);
        if (heard == s.heardAt.load()) continue;
        const std::uint32_t waitMs =
            std::min<std::uint32_t>(kRetellFirstMs << std::min(s.retold, 5), kRetellMaxMs);
        ++s.retold;
        s.nextRetell = now + std::chrono::milliseconds(waitMs);
        postSetUp(line);
    }
}

int ScreenBoardWork::allConfirmed(std::initializer_list<int> results) {
    for (int r : results)
        if (r != 1) return 0;
    return 1;
}
