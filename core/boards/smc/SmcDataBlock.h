#pragma once
// The SMC board's data block (query 31; the reply carries 1 to 256 bytes). Nobody waits for it: the
// query goes out without waiting and the observers read the block when it arrives.

#include "core/feature/BoardFeature.h"

#include "platform/base/Event.h"

#include <array>
#include <cstdint>
#include <mutex>

class SmcDataBlock final : public BoardFeature {
public:
    static constexpr std::uint8_t kQueryCommand = 31;
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::size_t kMaxLength = 256;

    explicit SmcDataBlock(FramedComm& link);
    ~SmcDataBlock() override;

    // With count 0 (the system's use) the query is sent and 1 returned; a wait is never answered.
    int request(std::uint32_t count, plat::Event* cancel);
    // Copies the last block and its length. With a null buffer and a nonzero length already given,
    // nothing happens; with a null buffer and length 0 only the length is given.
    void copyData(std::uint16_t* length, std::uint8_t* buffer) const;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    mutable std::mutex mutex_;
    std::array<std::uint8_t, kMaxLength> data_{};
    std::uint16_t length_ = 0;
};
