#pragma once
// The RF receiver's sweep set-up (commands 44/45), as last reported: flags (0x20 = single-frequency
// mode), pair, step (kHz between points), divisor, spare byte, start, low and high (kHz) and points
// per block. Replies 46/47 carry no pair, so blocks are taken only once the newest set-up sent has
// come back from the board (setupEchoed).

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardFeature.h"
#include "core/feature/EchoedSetup.h"

#include <cstdint>

class WirePairSelection;

class RfSpectrumConfig : public BoardFeature {
public:
    // The analog board's time-out per try.
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kSetCommand = 44;
    static constexpr std::uint8_t kQueryCommand = 45;
    static constexpr std::uint8_t kSingleFrequency = 0x20;
    static constexpr std::uint8_t kCompared = 0x80 | 0x20 | 0x10 | 0x01;
    // The set-ups the screens send: a whole sweep, and the analysis of a 1,024 kHz window.
    static constexpr std::uint8_t kSweepIdle = 128, kSweepRun = 208;
    static constexpr std::uint8_t kAnalyzeIdle = 160, kAnalyzeRun = 240;
    static constexpr std::uint8_t kSweepStep = 10, kSweepDivisor = 1;
    static constexpr std::uint8_t kAnalyzeStep = 1, kAnalyzeDivisor = 30;
    static constexpr std::uint8_t kSpare = 10;
    static constexpr std::uint16_t kPoints = 1024;
    static constexpr std::uint32_t kMinKHz = 30, kMaxKHz = 85000;

    struct Setup {
        std::uint8_t flags = 0, primary = 0, secondary = 0, step = 0, divisor = 0, spare = 0;
        std::uint32_t start = 0, low = 0, high = 0;
        std::uint16_t points = 0;
        bool operator==(const Setup&) const = default;
        // A report answers a request: pair, step, spare, start, low and high as asked, the flags agreeing
        // in bits 7, 5, 4 and 0 (divisor and points are not compared).
        bool answers(const Setup& request) const;
    };

    RfSpectrumConfig(FramedComm& link, WirePairSelection& pairs, int board = AnalogPbxComm::kAnalogBoard);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // Command 44 with 20 bytes; answered when the board reports pair, step, spare, start, low and high,
    // the flags agreeing in bits 7, 5, 4 and 0. A pair without relay numbers is not sent.
    int write(std::uint8_t flags, std::uint8_t primary, std::uint8_t secondary, std::uint8_t step,
              std::uint32_t start, std::uint32_t low, std::uint32_t high, std::uint8_t divisor,
              std::uint8_t spare, std::uint16_t points, std::uint32_t tries, plat::Event* cancel);
    int query(std::uint32_t tries, plat::Event* cancel);
    Setup get() const;

    // False from a write until the board has reported the set-up that write sent.
    bool setupEchoed() const;

private:
    WirePairSelection& pairs_;
    EchoedSetup<Setup> setup_;
};
