#pragma once
// Power and battery state of the SMC board (power control 2, query 3): flags, the battery level seen
// through BatteryLevelFilter, a third status byte and a 16-bit value.

#include "core/codecs/BatteryLevelFilter.h"
#include "core/feature/BoardFeature.h"

#include "platform/base/Event.h"

#include <cstdint>
#include <mutex>

class PowerStatus final : public BoardFeature {
public:
    static constexpr std::uint8_t kControlCommand = 2;
    static constexpr std::uint8_t kQueryCommand = 3;
    static constexpr std::uint32_t kControlTimeoutMs = 600;
    static constexpr std::uint32_t kQueryTimeoutMs = 400;
    // Flags given for a reply whose status bytes are all zero.
    static constexpr std::uint8_t kAllZeroFlags = 64;

    explicit PowerStatus(FramedComm& link);
    ~PowerStatus() override;

    void getStatus(std::uint8_t* flags, std::uint8_t* level, std::uint8_t* third,
                   std::uint16_t* value16) const;
    // False until the board's first full power record: the stored values mean nothing before it.
    bool reported() const;
    // Sends 0xAA when arg is 0, else 0xBB. Any reply answers.
    int sendPowerControl(std::uint32_t arg, std::uint32_t count, plat::Event* cancel);
    int query(std::uint32_t count, plat::Event* cancel);

    // Replies 2/3: longer than 6 bytes are stored; waiters are always signalled.
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    mutable std::mutex mutex_;
    std::uint8_t flags_ = 0;
    std::uint8_t third_ = 0;
    std::uint16_t value16_ = 0;
    bool reported_ = false;
    BatteryLevelFilter filter_;
};
