/*
 * Runs one analog-board request. send puts the code and data out on the link, with no data pointer
 * when there is no data, and run attaches the request to the caller's result as a waiter, lets the
 * base execute do the tries, then detaches it.
 */
#include "core/boards/AnalogRequest.h"

#include "core/comm/BoardResult.h"
#include "core/comm/FramedComm.h"

AnalogRequest::AnalogRequest(FramedComm& link, int board, std::uint8_t code, std::vector<std::uint8_t> data,
                             Match match)
    : link_(link), board_(board), code_(code), data_(std::move(data)), match_(std::move(match)) {}

bool AnalogRequest::send() {
    return link_.sendToBoard(board_, code_, data_.size(), data_.empty() ? nullptr : data_.data());
}

int AnalogRequest::run(BoardResult& result, std::uint32_t tries, plat::Event* cancel,
                       std::uint32_t timeoutMs) {
    // The waiter is attached only while execute runs, so once run returns the result keeps no
    // pointer to this request.
    result.attachWaiter(this, 0, 0);
    const int answered = execute(tries, cancel, timeoutMs);
    result.detachWaiter(this);
    return answered;
}

// High byte first: 0x1234 appends 0x12 then 0x34. putU32 of 0x01020304 appends 01 02 03 04.
void AnalogRequest::putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void AnalogRequest::putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putU16(out, static_cast<std::uint16_t>(v >> 16));
    putU16(out, static_cast<std::uint16_t>(v));
}
