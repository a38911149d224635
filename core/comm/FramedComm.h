#pragma once
// A link that speaks frames: builds them for sending (one mutex per link, so frames from different
// threads never interleave) and cuts received bytes into frames for dispatch by code and board.

#include "core/comm/Comm.h"
#include "core/comm/FrameFormat.h"
#include "core/comm/FrameScanner.h"
#include "core/comm/ReplyTable.h"

#include <cstdint>
#include <mutex>

class FramedComm : public Comm, public FrameScanner::Rules {
public:
    using Clock = std::uint32_t (*)();

    FramedComm();

    // False when nothing went out: data too long for the send buffer, link closed, device failure.
    virtual bool sendFrame(const std::uint8_t* address, std::uint8_t command, std::size_t length,
                           const std::uint8_t* data);
    // Base: accept.
    bool dispatch(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length,
                  const std::uint8_t* data) override;
    bool scanStopped() const override { return isClosed(); }
    void processInput() override;

    // Sends to one board of the link (0 = the analog board on the analog/PBX link, else the PBX board;
    // the SMC link has one board).
    virtual bool sendToBoard(int board, std::uint8_t command, std::size_t length,
                             const std::uint8_t* data) = 0;
    // The reply codes of one board of the link.
    virtual ReplyTable& replies(int board) = 0;
    // False while a board of the link does not answer; base: it answers.
    virtual bool answers(int /*board*/) const { return true; }
    // Takes a parser out of a board's table and waits until no parse is running in it.
    void removeParser(int board, ReplyParser* parser);

    // The tick source of the incomplete-frame rule and of the features' reply times (tests step it by
    // hand), and its tick now.
    void setClock(Clock clock) { clock_ = clock; }
    std::uint32_t now() const { return clock_(); }

protected:
    std::uint8_t sendBuffer_[FrameFormat::kSendBufferSize] = {};
    std::mutex sendMutex_;
    Clock clock_;
    bool scanning_ = false; // under the parse mutex
};
