#pragma once
// Links without a port, for tests: open from the start, every sent frame captured, the parser's tick
// stepped by hand, and a recorder that takes every reply code (except 0xEE, which it refuses).

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/ReplyParser.h"
#include "core/comm/SmcComm.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace testlinks {

inline std::uint32_t g_tick = 0;
inline std::uint32_t fakeTick() {
    return g_tick;
}

using Bytes = std::vector<std::uint8_t>;

constexpr int kAnalog = AnalogPbxComm::kAnalogBoard;
constexpr int kPbx = AnalogPbxComm::kPbxBoard;

struct Reply {
    int board;
    std::uint8_t code;
    Bytes data;
    bool operator==(const Reply&) const = default;
};

class Recorder : public ReplyParser {
public:
    static constexpr std::uint8_t kRefusedCode = 0xEE;
    explicit Recorder(int board) : board_(board) {}
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override {
        if (code == kRefusedCode) return 0;
        std::lock_guard lock(mutex_);
        replies_.push_back({board_, code, data ? Bytes(data, data + length) : Bytes{}});
        return 1;
    }
    std::vector<Reply> replies() const {
        std::lock_guard lock(mutex_);
        return replies_;
    }

private:
    int board_;
    mutable std::mutex mutex_;
    std::vector<Reply> replies_;
};

template <class Link> class CapturingLink : public Link {
public:
    CapturingLink() {
        this->closed_ = false;
        this->setClock(&fakeTick);
    }
    std::vector<Bytes> sent() const {
        std::lock_guard lock(sentMutex_);
        return sent_;
    }
    void recordAll(int board, Recorder& recorder) { this->replies(board).setRange(0, 255, &recorder); }
    // Open again after a close, as a reopened port would be.
    void reopen() { this->closed_ = false; }

protected:
    std::uint32_t writeDevice(const std::uint8_t* data, std::size_t length) override {
        std::lock_guard lock(sentMutex_);
        sent_.emplace_back(data, data + length);
        return 0;
    }

private:
    mutable std::mutex sentMutex_;
    std::vector<Bytes> sent_;
};

// A well-formed frame: address, command, length high and low, data, sum.
inline Bytes frame(const char* address, std::uint8_t command, const Bytes& data) {
    Bytes f(address, address + std::char_traits<char>::length(address));
    f.push_back(command);
    f.push_back(static_cast<std::uint8_t>(data.size() >> 8));
    f.push_back(static_cast<std::uint8_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    std::uint8_t sum = 0;
    for (auto b : f)
        sum = static_cast<std::uint8_t>(sum + b);
    f.push_back(sum);
    return f;
}

} // namespace testlinks
