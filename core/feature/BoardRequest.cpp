#include "core/feature/BoardRequest.h"

#include "core/feature/BoardResult.h"
#include "core/comm/FramedComm.h"
#include "core/model/LateReplies.h"

#include <memory>

namespace {

// A request's match, listening to the feature's replies beyond the request's end (LateReplies): read
// on the reader thread as each reply is stored, so a newer request's reply after it does not hide it.
class ReplyWatch final : public BoardCommand, public LateReplies::Watch {
public:
    ReplyWatch(BoardResult& result, BoardRequest::Match match) : result_(result), match_(std::move(match)) {
        result_.attachWaiter(this, 0, 0);
    }
    ~ReplyWatch() override { result_.detachWaiter(this); }

    void signal(std::uint32_t) override {
        if (!answered() && (!match_ || match_())) markAnswered();
    }
    bool send() override { return false; }

private:
    BoardResult& result_;
    const BoardRequest::Match match_;
};

} // namespace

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
    // Within a telling of what a board is owed, the request listens from its start on: a reply to any
    // of its tries may still answer it once it has ended.
    LateReplies* late = LateReplies::current();
    auto watch = late ? std::make_shared<ReplyWatch>(result, match_) : nullptr;
    result.attachWaiter(this, 0, 0);
    const int answered = execute(count, cancel, timeoutMs);
    result.detachWaiter(this);
    if (late && answered != 1) {
        if (sendCount() > 0)
            late->keep(std::move(watch));
        else
            late->unsent();
    }
    return answered;
}
