#include "core/feature/BoardRequest.h"

#include "core/feature/BoardResult.h"
#include "core/comm/FramedComm.h"

BoardRequest::BoardRequest(FramedComm& link, int board, std::uint8_t code, std::vector<std::uint8_t> data,
                           Match match)
    : link_(link), board_(board), code_(code), data_(std::move(data)), match_(std::move(match)) {}

bool BoardRequest::send() {
    auto frame = [this] {
        if (sender_) return sender_();
        return link_.sendToBoard(board_, code_, data_.size(), data_.empty() ? nullptr : data_.data());
    };
    return gate_ ? gate_(frame) : frame();
}

bool BoardRequest::targetSilent() {
    return !link_.answers(board_);
}

int BoardRequest::run(BoardResult& result, std::uint32_t count, plat::Event* cancel,
                      std::uint32_t timeoutMs) {
    result.attachWaiter(this, 0, 0);
    const int answered = execute(count, cancel, timeoutMs);
    result.detachWaiter(this);
    return answered;
}
