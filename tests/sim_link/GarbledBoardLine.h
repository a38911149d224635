#pragma once
// The analog/PBX link with a simulated board at its far end and a garbling line between, without a
// terminal: every request goes straight to the board's handlers, and every reply is framed as the board
// frames it, garbled as the simulator's line garbles it (LineGarble: bytes replaced or slipped in, or
// with setGarble, bits flipped) and kept until deliver() hands it to the host's own frame scanner, reply
// tables and features.

#include "core/comm/AnalogPbxComm.h"
#include "sim/Board.h"
#include "sim/FrameCodec.h"
#include "sim/LineGarble.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

class GarbledBoardLine : public AnalogPbxComm {
public:
    enum class Garble { ReplacedOrInserted, FlippedBits };

    // rate: the share of garbled bytes (0.05 = 5 %).
    GarbledBoardLine(sim::Board& board, double rate, unsigned seed = 7)
        : board_(board), rate_(rate), random_(seed) {
        closed_ = false;
    }
    ~GarbledBoardLine() override { closed_ = true; }

    void setGarble(Garble garble) { garble_ = garble; }

    // The bytes on the line since the last call, taken off it; all but the newest `kept` replies (a
    // line that holds them back).
    std::vector<std::uint8_t> take(std::size_t kept = 0) {
        std::vector<std::uint8_t> bytes;
        while (line_.size() > kept) {
            bytes.insert(bytes.end(), line_.front().begin(), line_.front().end());
            line_.pop_front();
        }
        return bytes;
    }
    // The replies on the line, not yet taken.
    std::size_t waiting() const { return line_.size(); }
    // Hands the replies that came since the last call to the host's parser.
    void deliver() { hear(take()); }
    void hear(const std::vector<std::uint8_t>& bytes) {
        for (std::size_t at = 0; at < bytes.size(); at += 4096)
            addToCommBuffer(bytes.data() + at, std::min<std::size_t>(4096, bytes.size() - at));
    }

    // Sees (and may change) each intact reply before it is framed and garbled.
    std::function<void(sim::Reply&)> onReply;
    std::size_t replies = 0;
    std::mt19937& random() { return random_; }

protected:
    std::uint32_t writeDevice(const std::uint8_t* data, std::size_t length) override {
        // address (3) | command | length (2) | data | sum
        if (length < 7) return 0;
        auto reply = board_.handle(data[3], sim::Board::Data(data + 6, length - 7));
        if (!reply) return 0;
        ++replies;
        if (onReply) onReply(*reply);
        const auto frame = sim::FrameCodec::encode(board_.replyAddress(), reply->code, reply->data);
        line_.push_back(garble_ == Garble::FlippedBits ? sim::LineGarble::flipBits(frame, rate_, random_)
                                                       : sim::LineGarble::apply(frame, rate_, random_));
        return 0;
    }

private:
    sim::Board& board_;
    double rate_;
    std::mt19937 random_;
    Garble garble_ = Garble::ReplacedOrInserted;
    std::deque<std::vector<std::uint8_t>> line_; // one entry a reply, oldest first
};
