#pragma once
// The PBX board's two decode channels (set 20 with both, query 21), each 0-3 (shown as 1-4).

#include "core/feature/BoardFeature.h"

#include "platform/base/Event.h"

#include <cstdint>
#include <mutex>

class PbxChannelSelect final : public BoardFeature {
public:
    static constexpr std::uint8_t kSetCommand = 20;
    static constexpr std::uint8_t kQueryCommand = 21;
    static constexpr std::uint32_t kTimeoutMs = 400;

    explicit PbxChannelSelect(FramedComm& link);
    ~PbxChannelSelect() override;

    int query(std::uint32_t tries, plat::Event* cancel);
    // Answered when the board reports both channels as asked.
    int write(std::uint8_t first, std::uint8_t second, std::uint32_t tries, plat::Event* cancel);
    void get(std::uint8_t* first, std::uint8_t* second) const;

    // Replies 20/21 with at least two bytes.
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    bool are(std::uint8_t first, std::uint8_t second) const;

    mutable std::mutex mutex_;
    std::uint8_t first_ = 0;
    std::uint8_t second_ = 0;
};
