#pragma once
// The NLJD transmitter set-up (commands 32/33), which the line tracer also uses: flags (0x02 report
// the 2nd harmonic, 0x04 the 3rd), the pair, power, tone, level and a last byte, as last reported.
// Flags the screens send: 210/212/214 transmit for the 2nd, 3rd or both harmonics, 242 the tracer,
// 128 and 160 idle, 0 off.

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardFeature.h"
#include "core/feature/EchoedSetup.h"

#include <cstdint>

class WirePairSelection;

class NljdConfig : public BoardFeature {
public:
    // The analog board's time-out per try.
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kSetCommand = 32;
    static constexpr std::uint8_t kQueryCommand = 33;
    static constexpr std::uint8_t kReportSecond = 0x02;
    static constexpr std::uint8_t kReportThird = 0x04;
    // Flag bits the board may change in its echo.
    static constexpr std::uint8_t kUncompared = 0x08 | 0x40;

    struct Setup {
        std::uint8_t flags = 0, primary = 0, secondary = 0, power = 0, tone = 0, level = 0, last = 0;
        bool operator==(const Setup&) const = default;
        // A report answers a request: the same set-up, the flags compared in every bit but 0x08 and 0x40.
        bool answers(const Setup& request) const;
    };

    NljdConfig(FramedComm& link, WirePairSelection& pairs, int board = AnalogPbxComm::kAnalogBoard);
    ~NljdConfig() override;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // Command 32 (the pair as relay numbers); answered when the board reports the same set-up, the
    // flags compared in every bit but 0x08 and 0x40. A pair without relay numbers is not sent.
    int write(std::uint8_t flags, std::uint8_t primary, std::uint8_t secondary, std::uint8_t power,
              std::uint8_t tone, std::uint8_t level, std::uint8_t last, std::uint32_t tries,
              plat::Event* cancel);
    int query(std::uint32_t tries, plat::Event* cancel);
    Setup get() const;

private:
    WirePairSelection& pairs_;
    EchoedSetup<Setup> setup_;
};
