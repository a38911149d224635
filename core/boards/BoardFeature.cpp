/*
 * Connects a feature to one board of a link. listen registers this object as the parser for each
 * given reply code, and stopListening removes it once. request wraps a command's execute between
 * attaching and detaching it as a waiter.
 */
#include "core/boards/BoardFeature.h"

BoardFeature::BoardFeature(FramedComm& link, int board) : link_(link), board_(board) {}

BoardFeature::~BoardFeature() {
    // When a derived destructor has already stopped listening, the flag turns this call into a
    // no-op.
    stopListening();
}

void BoardFeature::listen(std::initializer_list<std::uint8_t> codes) {
    for (std::uint8_t code : codes)
        link_.replies(board_).set(code, this);
    listening_ = true;
}

void BoardFeature::stopListening() {
    if (!listening_) return;
    link_.removeParser(board_, this);
    listening_ = false;
}

bool BoardFeature::sendCommand(std::uint8_t command, const std::vector<std::uint8_t>& data) const {
    return link_.sendToBoard(board_, command, data.size(), data.empty() ? nullptr : data.data());
}

int BoardFeature::request(BoardCommand& command, std::uint32_t count, plat::Event* cancel,
                          std::uint32_t timeoutMs) {
    attachWaiter(&command, 0, 0);
    const int result = command.execute(count, cancel, timeoutMs);
    detachWaiter(&command);
    return result;
}
