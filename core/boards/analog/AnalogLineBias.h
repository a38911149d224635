#pragma once
// The bias the analog board puts on the selected pair: off, a static DC level or an AC sine (the line
// tracer's tone) of a level and frequency, with minimum, maximum and trip. Keeps what the board
// reported, the last DC level and the last AC level and frequency; writeOff switches the bias off when
// a test screen resets the line.

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardFeature.h"
#include "core/feature/EchoedSetup.h"

#include <cstdint>

class WirePairSelection;

class AnalogLineBias : public BoardFeature {
public:
    // The analog board's time-out per try.
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kSetCommand = 24;
    static constexpr std::uint8_t kQueryCommand = 25;
    enum Mode : std::uint8_t { kOff = 0, kDc = 1, kAc = 2 };
    static constexpr const char* kModeNames[3] = {"Off", "DC (Static)", "AC (Sine)"};
    // With the reference lead (secondary wire 12) the level is held within these.
    static constexpr std::uint8_t kReferenceWire = 12;
    static constexpr std::uint8_t kDcMinLevel = 30, kDcMaxLevel = 225, kAcMaxLevel = 203;

    struct State {
        std::uint8_t mode = 0, level = 0, min = 0, max = 0;
        std::uint16_t freq = 0;
        std::uint8_t trip = 0;
        bool operator==(const State&) const = default;
    };
    // All the bias keeps: the board's report (its mode the last one other than off), whether the board
    // reported it off, and the level last used for DC and the level and frequency last used for AC.
    struct Bias {
        State state;
        bool off = false;
        std::uint8_t dcLevel = 128;
        std::uint8_t acLevel = 128;
        std::uint16_t acFreq = 0;
        // A report answers a write of request.state: the level, min, max, freq and trip sent, and off
        // for mode 0, else on in the mode asked for (the mode kept is the last one other than off).
        bool answers(const Bias& request) const;
    };

    AnalogLineBias(FramedComm& link, WirePairSelection& pairs, int board = AnalogPbxComm::kAnalogBoard);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // Command 24 with the level limited for the reference lead; answered when the board reports the
    // sent level, min, max, freq and trip in the requested mode (mode 0: reported off).
    int write(std::uint8_t mode, std::uint8_t level, std::uint8_t min, std::uint8_t max, std::uint16_t freq,
              std::uint8_t trip, std::uint32_t tries, plat::Event* cancel);
    // Mode 0 with the remembered level of the stored mode, the reported min, max and trip and the AC
    // frequency; 5 tries.
    int writeOff(plat::Event* cancel = nullptr);
    // Command 25; any reply answers.
    int query(std::uint32_t tries, plat::Event* cancel);
    // The level sent for a mode on a secondary wire.
    static std::uint8_t limitedLevel(std::uint8_t mode, std::uint8_t level, std::uint8_t secondary);

    // A report of the board; returns 1 when anything changed.
    int updateState(std::uint8_t mode, std::uint8_t level, std::uint8_t min, std::uint8_t max,
                    std::uint16_t freq, std::uint8_t trip, int notifyObservers);
    State getState() const;
    bool isOff() const;
    int setMode(std::uint8_t mode, int notifyObservers);
    std::uint8_t getMode() const;
    void setDcLevel(std::uint8_t level);
    std::uint8_t getDcLevel() const;
    void setAcSettings(std::uint8_t level, std::uint16_t freq);
    void getAcSettings(std::uint8_t& level, std::uint16_t& freq) const;

private:
    WirePairSelection& pairs_;
    EchoedSetup<Bias> setup_;
};
