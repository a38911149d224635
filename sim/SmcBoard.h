#pragma once
// The SMC board on port 6: front panel, clock, power, backlight, audio source and volume, line sense
// and a 256-byte EEPROM.

#include "sim/Board.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace sim {

class SmcBoard : public Board {
public:
    SmcBoard();

    // Unsolicited front-panel frames: a key (21) and a knob report (25, signed steps).
    static Reply keyFrame(std::uint8_t key);
    static Reply knobFrame(int steps);

    // Power status as the board reports it in replies 2 and 3. The battery level starts from here and
    // drains by one every drain period (0 = never).
    void setPowerStatus(std::uint8_t flags, std::uint8_t level, std::uint8_t third, std::uint16_t value16);
    void setBatteryDrain(std::chrono::milliseconds perLevel);
    std::uint8_t batteryLevel() const;

    // Settings the host made: backlight level, audio source, volume (a level of 0 mutes and keeps the
    // last audible level).
    std::uint8_t backlight() const { return state(32).at(0); }
    std::uint8_t audioSource() const { return state(26).at(0); }
    std::uint8_t volume() const;
    bool muted() const;
    // The eight line-sense inputs the board reports (6 microphone, 7 headphone).
    void setSenseInputs(const std::array<std::uint8_t, 8>& inputs);
    // The board's clock runs from the host clock with this offset in seconds (0 = host local time).
    void setClockOffset(std::time_t seconds);
    std::time_t clockOffset() const;

    static constexpr std::size_t kEepromSize = 256;
    std::array<std::uint8_t, kEepromSize> eeprom() const;
    void setEeprom(const std::array<std::uint8_t, kEepromSize>& image);

private:
    Bytes clockBytes() const;
    Bytes eepromBlock(unsigned address, unsigned count) const;

    std::time_t clockOffset_ = 0;
    std::uint8_t startLevel_ = 0;
    std::chrono::steady_clock::time_point drainStart_ = std::chrono::steady_clock::now();
    std::chrono::milliseconds drainPeriod_{60000};
    std::uint8_t audibleVolume_ = 5;
    bool muted_ = false;
    std::array<std::uint8_t, kEepromSize> eeprom_{};
};

} // namespace sim
