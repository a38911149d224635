#pragma once
// The FDR sweep set-up (commands 48/49): operation (208 sweeps, 128 loads, 0 stops), pair, step, dwell,
// start and stop step numbers. A sweep's results carry no identity, so the FDR model is told when a
// new sweep goes out and when the board has echoed exactly that set-up; only then are results taken.

#include "core/feature/BoardFeature.h"
#include "core/feature/EchoedSetup.h"

#include <cstdint>

class AnalogFDR;
class WirePairSelection;

struct FdrSweepSetup {
    std::uint8_t operation = 0;
    std::uint8_t primary = 0; // wires
    std::uint8_t secondary = 0;
    std::uint8_t step = 0;
    std::uint8_t dwell = 0;
    std::uint16_t start = 0;
    std::uint16_t stop = 0;
    bool operator==(const FdrSweepSetup&) const = default;
    // The board's echo answers the request: all fields, the operation in bits 7, 5, 4 and 0 only.
    bool answers(const FdrSweepSetup& request) const;
};

class AnalogFDRSweep : public BoardFeature {
public:
    static constexpr std::uint8_t kSet = 48;
    static constexpr std::uint8_t kQuery = 49;
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kSweep = 208;
    static constexpr std::uint8_t kLoad = 128;
    static constexpr std::uint8_t kStop = 0;

    AnalogFDRSweep(FramedComm& link, WirePairSelection& selection, AnalogFDR& fdr);

    int write(std::uint8_t operation, std::uint8_t primary, std::uint8_t secondary, std::uint16_t start,
              std::uint16_t stop, std::uint8_t step, std::uint8_t dwell, std::uint32_t tries,
              plat::Event* cancel);
    int query(std::uint32_t tries, plat::Event* cancel);
    FdrSweepSetup get() const;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    WirePairSelection& selection_;
    AnalogFDR& fdr_;
    EchoedSetup<FdrSweepSetup> setup_;
};
