#pragma once
// The rounds of a manual pass over pairs, as the pairs choice asks: every available pair in the
// current wire order ("All pairs"), the balanced pairs, or the single test pair; then another round
// while the run is continuous or the pairs choice changed during the round. A measurement that fails
// ends the run. The screens' pairs choice values: 0 all, 1 balanced, 2 single.
//
// Runs on the screen's worker thread; the screen answers from atomics.

#include "core/model/ThreadProxy.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/WireMap.h"

#include <cstdint>
#include <functional>

class PairRounds {
public:
    static constexpr std::uint8_t kAllPairs = 0, kBalancedPairs = 1, kSinglePair = 2;
    static constexpr std::uint32_t kRoundPauseMs = 300;

    enum class Outcome { Done, Again, End }; // a round went through, ended by a pairs change, stopped or failed

    class Screen {
    public:
        virtual ~Screen() = default;
        virtual std::uint16_t testPair() const = 0;       // primary << 8 | secondary, one atomic word
        virtual void setTestPair(std::uint16_t pair) = 0; // the pair being measured
        virtual std::uint8_t pairsMode() const = 0;
        virtual bool continuousMode() const = 0;
    };
    // Measures one pair; false ends the run.
    using Measure = std::function<bool(std::uint8_t a, std::uint8_t b)>;
    // Between two continuous rounds in the same pairs choice (the knob steps the pair); false ends the run.
    using Between = std::function<bool()>;

    PairRounds(Screen& screen, StopCheck& stop, const WireMap& wireMap, const BalancedPairs& balanced)
        : screen_(screen), stop_(stop), wireMap_(wireMap), balanced_(balanced) {}

    // Rounds until the run ends: after a round in an unchanged pairs choice, another only while
    // continuous.
    void run(const Measure& measure, const Between& between = {});
    Outcome round(std::uint8_t mode, const Measure& measure);

private:
    Screen& screen_;
    StopCheck& stop_;
    const WireMap& wireMap_;
    const BalancedPairs& balanced_;
};
