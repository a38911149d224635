#pragma once
// The analog board's front-end mode and level (commands 36/37), which every test screen sets before it
// measures. Mode bit 7 = automatic gain (the level is then not compared), bit 6 selects which remembered
// pair a mode belongs to, bit 0 is not compared when a reply is matched to a request. Also keeps the
// audio panels' gain-slider position.

#include "core/feature/BoardFeature.h"

#include <atomic>
#include <cstdint>

class AnalogModeSelect : public BoardFeature {
public:
    static constexpr std::uint8_t kSet = 36;
    static constexpr std::uint8_t kQuery = 37;
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kAutoGain = 0x80;
    static constexpr std::uint8_t kPairSelect = 0x40;

    explicit AnalogModeSelect(FramedComm& link);
    ~AnalogModeSelect() override;

    int setMode(std::uint8_t mode, std::uint8_t level, std::uint32_t tries, plat::Event* cancel);
    void getMode(std::uint8_t& mode, std::uint8_t& level) const;
    // Remembers a mode: in pair A when bit 6 is set, else in pair B.
    void saveMode(std::uint8_t mode, std::uint8_t level);
    // Pair A when flag is non-zero, else pair B.
    void getSavedMode(int flag, std::uint8_t& mode, std::uint8_t& level) const;
    std::uint32_t getGainPosition() const { return gainPosition_.load(); }
    void setGainPosition(std::uint32_t position) { gainPosition_.store(position); }

    // Does a reported mode and level answer a request?
    static bool modeMatches(std::uint8_t requestedMode, std::uint8_t requestedLevel,
                            std::uint8_t reportedMode, std::uint8_t reportedLevel);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    static std::uint16_t pack(std::uint8_t m, std::uint8_t l) {
        return static_cast<std::uint16_t>(m << 8 | l);
    }

    std::atomic<std::uint16_t> reported_{0}; // mode in the high byte, level in the low byte
    std::atomic<std::uint16_t> pairA_{0};
    std::atomic<std::uint16_t> pairB_{0};
    std::atomic<std::uint32_t> gainPosition_{0};
};
