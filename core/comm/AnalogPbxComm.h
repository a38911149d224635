#pragma once
// The link on port 7, shared by the analog board (to "AUH", from "HCA") and the PBX board (to "PBH",
// from "HCP"). Replies go to the answering board's reply table.

#include "core/comm/BoardAnswering.h"
#include "core/comm/FramedComm.h"

class AnalogPbxComm : public FramedComm {
public:
    static constexpr int kPort = 7;
    static constexpr int kAnalogBoard = 0;
    static constexpr int kPbxBoard = 1;

    AnalogPbxComm();
    ~AnalogPbxComm() override;

    // The one link of the program.
    static AnalogPbxComm& instance();

    // Board 0: the analog board; any other: the PBX board.
    virtual bool send(int board, std::uint8_t command, std::size_t length, const std::uint8_t* data);
    virtual bool isPbxReply(const std::uint8_t* frame) const;
    virtual bool isAnalogReply(const std::uint8_t* frame) const;

    std::size_t addressLength() const override { return 3; }
    bool isFrameStart(std::uint8_t byte) const override { return byte == 'H'; }
    bool isValidFrame(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length) const override;
    // A garbled frame from a board counts against its line (BoardAnswering::losingFrames).
    void garbled(const std::uint8_t* frame) override;
    bool dispatch(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length,
                  const std::uint8_t* data) override;
    std::uint32_t write(const std::uint8_t* data, std::size_t length) override;
    void logReceived(const std::uint8_t* data, std::size_t length) override;
    bool sendToBoard(int board, std::uint8_t command, std::size_t length, const std::uint8_t* data) override {
        return send(board, command, length, data);
    }
    ReplyTable& replies(int board) override { return board == kAnalogBoard ? analogReplies_ : pbxReplies_; }
    // A closed link knows nothing of its boards: opened again, both are taken to answer until that
    // link's frames say otherwise.
    void close() override;
    // Whether the board answers the frames sent to it (a valid frame from it counts as an answer).
    BoardAnswering& answering(int board) { return board == kAnalogBoard ? analogAnswering_ : pbxAnswering_; }
    bool answers(int board) const override {
        return (board == kAnalogBoard ? analogAnswering_ : pbxAnswering_).answering();
    }

private:
    ReplyTable analogReplies_;
    ReplyTable pbxReplies_;
    BoardAnswering analogAnswering_;
    BoardAnswering pbxAnswering_;
};
