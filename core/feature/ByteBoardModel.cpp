#include "core/feature/ByteBoardModel.h"

#include "core/feature/BoardRequest.h"

ByteBoardModel::ByteBoardModel(FramedComm& link, int board, std::uint8_t setCode, std::uint8_t queryCode)
    : link_(link), board_(board), setCode_(setCode), queryCode_(queryCode) {
    registration_.emplace(link_, board_, *this, std::initializer_list<std::uint8_t>{setCode_, queryCode_});
}

int ByteBoardModel::set(std::uint8_t value, std::uint32_t count, plat::Event* cancel) {
    BoardRequest request(link_, board_, setCode_, {value}, [this, value] { return answers(value); });
    return request.run(result_, count, cancel, kTimeoutMs);
}

int ByteBoardModel::query(std::uint32_t count, plat::Event* cancel) {
    BoardRequest request(link_, board_, queryCode_);
    return request.run(result_, count, cancel, kTimeoutMs);
}

int ByteBoardModel::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != setCode_ && code != queryCode_) || length < 1 || !data) return 0;
    store(data[0]);
    result_.signalWaiters(0);
    return 1;
}
