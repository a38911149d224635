#pragma once
// The NLJD receiver's readings (reply 35): one level per harmonic (0-255) and flags that mark a missing
// reading, 0x80 for the 2nd and 0x40 for the 3rd. Both start absent: nothing has been received yet.

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardFeature.h"

#include <cstdint>
#include <mutex>

class NljdConfig;

class NljdResult : public BoardFeature {
public:
    // The analog board's time-out per try.
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kQueryCommand = 35;
    static constexpr std::uint8_t kNoSecond = 0x80;
    static constexpr std::uint8_t kNoThird = 0x40;
    static constexpr std::uint16_t kKeepLevel = 65535;
    static constexpr std::uint16_t kMaxLevel = 255;
    static constexpr std::uint16_t kReadingLength = 12;

    NljdResult(FramedComm& link, NljdConfig& config, int board = AnalogPbxComm::kAnalogBoard);
    ~NljdResult() override;

    // Refused while ReplyHold is 1; one byte: no reading; 12 bytes: the levels of the harmonics that
    // the transmitter set-up asks for.
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    int query(std::uint32_t tries, plat::Event* cancel);
    void get(std::uint16_t& second, std::uint16_t& third, std::uint8_t& flags) const;

    // A reading (flag clear) stores the level limited to 255; flag set marks the reading absent and
    // stores a level other than 65,535. Each returns whether anything changed; notifies when asked.
    int setSecond(std::uint16_t value, std::uint8_t flags, int notifyObservers);
    int setThird(std::uint16_t value, std::uint8_t flags, int notifyObservers);
    int setBoth(std::uint16_t second, std::uint16_t third, std::uint8_t flags, int notifyObservers);

private:
    // Applies one harmonic under the lock; true on a change.
    static bool apply(std::uint16_t& level, std::uint8_t& stored, std::uint8_t bit, std::uint16_t value,
                      std::uint8_t flags);

    NljdConfig& config_;
    mutable std::mutex mutex_;
    std::uint16_t second_ = 0;
    std::uint16_t third_ = 0;
    std::uint8_t flags_ = kNoSecond | kNoThird;
};
