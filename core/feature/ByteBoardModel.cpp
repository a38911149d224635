#include "core/feature/ByteBoardModel.h"

ByteBoardModel::ByteBoardModel(FramedComm& link, int board, std::uint8_t setCode, std::uint8_t queryCode)
    : ObservableScalar(0, link, board), setCode_(setCode), queryCode_(queryCode) {
    listen({setCode_, queryCode_});
}

ByteBoardModel::~ByteBoardModel() {
    stopListening();
}

int ByteBoardModel::set(std::uint8_t value, std::uint32_t count, plat::Event* cancel) {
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
