#pragma once
// The RF level stream's set-up (commands 52/53): flags (0x20 = keep the selected pair; reports are
// recorded only with 0x08), the pair and three parameters, as last reported. The screens send 210 to
// stream the line and 242 the antenna, 128 or 160 to stop, with parameters 83, 10 and 3.

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardFeature.h"
#include "core/feature/EchoedSetup.h"

#include <cstdint>

class WirePairSelection;

class RfLevelConfig : public BoardFeature {
public:
    // The analog board's time-out per try.
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kSetCommand = 52;
    static constexpr std::uint8_t kQueryCommand = 53;
    static constexpr std::uint8_t kKeepPair = 0x20;
    static constexpr std::uint8_t kRecorded = 0x08;
    static constexpr std::uint8_t kCompared = 0x80 | 0x20 | 0x10 | 0x02;
    // How the screens read the flags: (flags & kModeMask) == kLineMode or kAntennaMode.
    static constexpr std::uint8_t kModeMask = 0xB2;
    static constexpr std::uint8_t kLineMode = 0x92;
    static constexpr std::uint8_t kAntennaMode = 0xB2;

    struct Setup {
        std::uint8_t flags = 0, primary = 0, secondary = 0;
        std::uint16_t p1 = 0, p2 = 0, p3 = 0;
        bool operator==(const Setup&) const = default;
        // A report answers a request: the same pair and parameters, the flags agreeing in bits 7, 5, 4
        // and 1.
        bool answers(const Setup& request) const;
    };

    RfLevelConfig(FramedComm& link, WirePairSelection& pairs, int board = AnalogPbxComm::kAnalogBoard);
    ~RfLevelConfig() override;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // Command 52; answered when the board reports the pair and parameters, the flags agreeing in
    // bits 7, 5, 4 and 1. A pair without relay numbers is not sent.
    int write(std::uint8_t flags, std::uint8_t primary, std::uint8_t secondary, std::uint16_t p1,
              std::uint16_t p2, std::uint16_t p3, std::uint32_t tries, plat::Event* cancel);
    int query(std::uint32_t tries, plat::Event* cancel);
    Setup get() const;

private:
    WirePairSelection& pairs_;
    EchoedSetup<Setup> setup_;
};
