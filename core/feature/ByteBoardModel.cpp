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

int ByteBoardModel::set(std::uint8_t value, std::uint32_t count, plat::Event* cancel) {
    // An owed value told again is the owed place's to settle; any other set is the newest of the
    // setting from its start (what was owed before is owed no more), unless a later one began meanwhile.
    const bool newest = owed_ && !OwedWork::retelling();
    std::uint64_t ask = 0;
    if (newest) {
        std::lock_guard lock(asksMutex_);
        ask = ++asks_;
        owed_->settle(line_, this, kOwedKind);
    }
    int result = 0;
    {
        // An older value told again and still on its way (its tries on the board's line) goes first:
        // this newer one is then the last the board gets.
        std::unique_lock sending(sendMutex_, std::defer_lock);
        if (owed_) sending.lock();
        result = send(value, count, cancel);
    }
    if (!newest) return result;
    std::lock_guard lock(asksMutex_);
    if (ask != asks_) return result;
    if (result == 1)
        owed_->settle(line_, this, kOwedKind);
    else
        owed_->owe(
            line_, this, kOwedKind,
            [this, value, ask](plat::Event* retold) { return retell(value, ask, retold); },
            plat::tickCount());
    return result;
}

int ByteBoardModel::retell(std::uint8_t value, std::uint64_t ask, plat::Event* cancel) {
    // A newer set on its way holds the sending, and began after this value was owed: this one is
    // nobody's any more and goes no more.
    std::unique_lock sending(sendMutex_, std::try_to_lock);
    if (!sending.owns_lock()) return 1;
    {
        std::lock_guard lock(asksMutex_);
        if (ask != asks_) return 1;
    }
    return send(value, kRetellTries, cancel);
}

int ByteBoardModel::send(std::uint8_t value, std::uint32_t count, plat::Event* cancel) {
    BoardRequest request = makeRequest(setCode_, {value}, [this, value] { return answers(value); });
    return request.run(*this, count, cancel, kTimeoutMs);
}

int ByteBoardModel::query(std::uint32_t count, plat::Event* cancel) {
    BoardRequest request = makeRequest(queryCode_);
    return request.run(*this, count, cancel, kTimeoutMs);
}

int ByteBoardModel::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != setCode_ && code != queryCode_) || length < 1 || !data) return 0;
    store(data[0]);
    signalWaiters(0);
    return 1;
}
