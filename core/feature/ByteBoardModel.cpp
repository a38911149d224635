#include "core/feature/ByteBoardModel.h"

#include "core/model/OwedWork.h"
#include "platform/base/Tick.h"

ByteBoardModel::ByteBoardModel(FramedComm& link, int board, std::uint8_t setCode, std::uint8_t queryCode)
    : ObservableScalar(0, link, board), setCode_(setCode), queryCode_(queryCode) {
    listen({setCode_, queryCode_});
}

ByteBoardModel::~ByteBoardModel() {
    stopListening();
}

void ByteBoardModel::oweTo(OwedWork& owed, BoardLines::Line line) {
    owed_ = &owed;
    line_ = line;
}

std::uint64_t ByteBoardModel::newAsk(std::uint8_t value) {
    std::lock_guard lock(asksMutex_);
    return beginAsk(OwedWork::nextAskNumber(), value);
}

std::uint8_t ByteBoardModel::asked() const {
    const std::uint32_t newest = newest_.load();
    return (newest & kOpen) != 0 ? static_cast<std::uint8_t>(newest) : reported();
}

std::uint64_t ByteBoardModel::beginAsk(std::uint64_t made, std::uint8_t value) {
    ++asks_;
    newestMade_ = made;
    newest_.store(kOpen | value);
    // What was owed before is owed no more; an older set waiting for its reply stops waiting now.
    if (owed_) owed_->settle(line_, this, kOwedKind);
    for (BoardCommand* older : sending_)
        older->signal(0);
    return asks_;
}

int ByteBoardModel::set(std::uint8_t value, std::uint32_t count, plat::Event* cancel) {
    const bool again = OwedWork::retelling();
    std::uint64_t ask = 0;
    {
        std::lock_guard lock(asksMutex_);
        // A set of an ask made earlier (a screen's set-up or put-back told, a request posted before it
        // runs: OwedWork::AskMade) is that ask's: made before the newest ask of this setting, it sends
        // nothing of it, as nothing of it is wanted any more (the newer value is the one the board is to
        // end with, sent or owed by its own ask).
        const std::uint64_t made = OwedWork::AskMade::current();
        if (made != 0 && newestMade_ > made) return 1;
        // An older ask told again goes as long as no newer one began; told again, the newest ask made
        // begins anew if it had not begun (its first telling sent nothing of this setting).
        if (again && made <= newestMade_)
            ask = asks_;
        else
            ask = beginAsk(made != 0 ? made : OwedWork::nextAskNumber(), value);
    }
    if (again) return send(value, ask, count, cancel);
    return set(value, ask, count, cancel);
}

int ByteBoardModel::set(std::uint8_t value, std::uint64_t ask, std::uint32_t count, plat::Event* cancel) {
    const std::uint64_t repliesBefore = replies_.load();
    int result = send(value, ask, count, cancel);
    if (result != 1 && takenSince(value, repliesBefore)) result = 1;
    if (!owed_) return result;
    std::lock_guard lock(asksMutex_);
    if (ask != asks_) return result; // a newer ask's to settle or owe
    if (result == 1)
        owed_->settle(line_, this, kOwedKind);
    else
        owed_->owe(
            line_, this, kOwedKind,
            [this, value, ask, repliesBefore](plat::Event* retold) {
                return retell(value, ask, repliesBefore, retold);
            },
            plat::tickCount());
    return result;
}

bool ByteBoardModel::takenSince(std::uint8_t value, std::uint64_t repliesBefore) const {
    return replies_.load() != repliesBefore && answers(value);
}

int ByteBoardModel::retell(std::uint8_t value, std::uint64_t ask, std::uint64_t repliesBefore,
                           plat::Event* cancel) {
    {
        std::lock_guard lock(asksMutex_);
        if (ask != asks_) return 1; // nobody's any more
    }
    if (takenSince(value, repliesBefore)) return 1;
    const int result = send(value, ask, kRetellTries, cancel);
    return result == 1 || takenSince(value, repliesBefore) ? 1 : result;
}

int ByteBoardModel::send(std::uint8_t value, std::uint64_t ask, std::uint32_t count, plat::Event* cancel) {
    BoardRequest request = makeRequest(setCode_, {value}, [this, value] { return answers(value); });
    request.setGate([this, ask](const std::function<bool()>& frame) {
        std::lock_guard lock(asksMutex_);
        return ask == asks_ && frame();
    });
    {
        std::lock_guard lock(asksMutex_);
        if (ask != asks_) return 0;
        sending_.push_back(&request);
    }
    const int result = request.run(*this, count, cancel, kTimeoutMs);
    std::lock_guard lock(asksMutex_);
    std::erase(sending_, &request);
    return result;
}

int ByteBoardModel::query(std::uint32_t count, plat::Event* cancel) {
    BoardRequest request = makeRequest(queryCode_);
    return request.run(*this, count, cancel, kTimeoutMs);
}

int ByteBoardModel::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != setCode_ && code != queryCode_) || length < 1 || !data) return 0;
    store(data[0]);
    // The newest ask taken: from now on the board's own value is the one asked (unless a newer ask
    // began meanwhile).
    std::uint32_t newest = newest_.load();
    if ((newest & kOpen) != 0 && answers(static_cast<std::uint8_t>(newest)))
        newest_.compare_exchange_strong(newest, newest & ~kOpen);
    ++replies_;
    signalWaiters(0);
    return 1;
}
