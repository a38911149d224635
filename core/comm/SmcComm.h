#pragma once
// The link on port 6 to the SMC board: address "SM" both ways.

#include "core/comm/BoardAnswering.h"
#include "core/comm/FramedComm.h"

class SmcComm : public FramedComm {
public:
    static constexpr int kPort = 6;

    SmcComm();
    ~SmcComm() override;

    // The one link of the program.
    static SmcComm& instance();

    virtual bool send(std::uint8_t command, std::size_t length, const std::uint8_t* data);

    std::size_t addressLength() const override { return 2; }
    bool isFrameStart(std::uint8_t byte) const override { return byte == 'S'; }
    bool isValidFrame(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length) const override;
    bool dispatch(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length,
                  const std::uint8_t* data) override;
    std::uint32_t write(const std::uint8_t* data, std::size_t length) override;
    void logReceived(const std::uint8_t* data, std::size_t length) override;
    // A garbled frame from the board counts against its line (BoardAnswering::losingFrames).
    void garbled(const std::uint8_t* frame) override;
    bool sendToBoard(int, std::uint8_t command, std::size_t length, const std::uint8_t* data) override {
        return send(command, length, data);
    }
    ReplyTable& replies(int) override { return replies_; }
    // A closed link knows nothing of its board: opened again, the board is taken to answer until that
    // link's frames say otherwise.
    void close() override;
    // Whether the board answers the frames sent to it (a frame from it counts as an answer).
    BoardAnswering& answering() { return answering_; }
    bool answers(int) const override { return answering_.answering(); }

private:
    ReplyTable replies_;
    BoardAnswering answering_;
};
