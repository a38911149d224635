#include "core/feature/ByteBoardModel.h"

#include "platform/base/Tick.h"

ByteBoardModel::ByteBoardModel(FramedComm& link, int board, std::uint8_t setCode, std::uint8_t queryCode)
    : ObservableScalar(0, link, board), setCode_(setCode), queryCode_(queryCode) {
    listen({setCode_, queryCode_});
}

ByteBoardModel::~ByteBoardModel() {
    stopListening();
}

int ByteBoardModel::set(std::uint8_t value, std::uint32_t count, plat::Event* cancel) {
    return send(value, count, cancel, false);
}

int ByteBoardModel::setOwed(std::uint8_t value, std::uint32_t count, plat::Event* cancel) {
    return send(value, count, cancel, true);
}

int ByteBoardModel::send(std::uint8_t value, std::uint32_t count, plat::Event* cancel, bool owed) {
    std::uint64_t ask = 0;
    {
        std::lock_guard lock(owedMutex_);
        ask = ++asks_;
    }
    BoardRequest request = makeRequest(setCode_, {value}, [this, value] { return answers(value); });
    const int result = request.run(*this, count, cancel, kTimeoutMs);
    std::lock_guard lock(owedMutex_);
    // Only the latest set says what the board owes: an earlier one's end changes nothing.
    if (ask == asks_) {
        if (result == 1)
            owed_ = false;
        else if (owed) {
            owed_ = true;
            owedValue_ = value;
            owedSince_ = plat::tickCount();
        }
    }
    return result;
}

bool ByteBoardModel::owes() const {
    std::uint32_t since = 0;
    return owes(since);
}

bool ByteBoardModel::owes(std::uint32_t& since) const {
    std::lock_guard lock(owedMutex_);
    since = owedSince_;
    return owed_;
}

int ByteBoardModel::retell(std::uint32_t count, plat::Event* cancel) {
    std::uint8_t value = 0;
    {
        std::lock_guard lock(owedMutex_);
        if (!owed_) return 1;
        value = owedValue_;
    }
    return setOwed(value, count, cancel);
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
