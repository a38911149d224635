#pragma once
// Which program a board runs (commands 2/3): a request to run the application (0xAA) or to enter the boot
// loader (0xBB), and the keep-alive query. Replies carry no data and always store 0, so the stored byte
// tells nothing of the board's state; the identity text's character 28 does.

#include "core/boards/BoardFeature.h"

#include <atomic>
#include <cstdint>

class BootControl : public BoardFeature {
public:
    static constexpr std::uint8_t kSet = 2;
    static constexpr std::uint8_t kQuery = 3;
    static constexpr std::uint32_t kSetTimeoutMs = 600;
    static constexpr std::uint32_t kQueryTimeoutMs = 400;
    static constexpr std::uint8_t kRunApplication = 0xAA;
    static constexpr std::uint8_t kEnterBootLoader = 0xBB;

    BootControl(FramedComm& link, int board);
    ~BootControl() override;
    static BootControl& analog();
    static BootControl& pbx();

    int set(std::uint32_t toBootLoader, std::uint32_t tries, plat::Event* cancel);
    int query(std::uint32_t tries, plat::Event* cancel);
    std::uint8_t get() const { return value_.load(); }

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    std::atomic<std::uint8_t> value_{0};
};
