/*
 * Resets a board. reset sends a single set command with 0xAA or 0xBB. parse is registered only
 * when takeReplies is true; it stores the first reply byte for codes 2 or 3 and wakes the waiters.
 */
#include "core/boards/BootControl.h"

#include "core/comm/FramedComm.h"

BootControl::BootControl(FramedComm& link, int board, bool takeReplies)
    : link_(link), board_(board), takeReplies_(takeReplies) {
    if (takeReplies_) link_.replies(board_).setRange(kSet, kQuery, this);
}

BootControl::~BootControl() {
    if (takeReplies_) link_.removeParser(board_, this);
}

int BootControl::parse(std::uint8_t, std::uint16_t length, const std::uint8_t* data) {
    // An empty or null reply is refused, and the stored state stays as it was.
    if (length < 1 || !data) return 0;
    state_.store(data[0]);
    signalWaiters(0);
    return 1;
}

bool BootControl::Set::send() {
    return owner_.link_.sendToBoard(owner_.board_, kSet, 1, &value_);
}

int BootControl::reset(bool toApplication, plat::Event* cancel) {
    Set command(*this, toApplication ? kRunApplication : kEnterBootLoader);
    // With 0 tries and 0 time-out, and no waiter attached, a reply can only update state.
    return command.execute(0, cancel, 0);
}
