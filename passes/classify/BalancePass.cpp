/*
 * Walks the pair indexes in wire order, measures each usable pair on the line-balance meter and
 * hands the store one cell per result. Only a Stopped result or a stop check ends the walk,
 * returning false.
 */
#include "passes/classify/BalancePass.h"

#include "passes/classify/BalanceScale.h"

bool BalancePass::run(WireMap& wireMap, LineBalanceMeter& meter, StopCheck& waits, bool measureFirstTwice,
                      const Store& store) {
    bool first = measureFirstTwice;
    for (int index = 0; index < WireMap::kPairs; ++index) {
        if (waits.shouldStop(0)) return false;
        std::uint8_t a = 0, b = 0;
        if (!wireMap.pairToWires(index, &a, &b) || !wireMap.arePairWiresAvailable(a, b)) continue;
        int natural = -1;
        if (!WireMap::wiresToNaturalPair(a, b, &natural)) continue;
        std::uint16_t value = 0;
        LineBalanceMeter::Result result = meter.measure(a, b, value);
        // The repeat happens only when the first measurement answered. first clears after the
        // first measured pair whatever its result, so a NoAnswer there is not repeated.
        if (first && result == LineBalanceMeter::Result::Measured) result = meter.measure(a, b, value);
        first = false;
        switch (result) {
        case LineBalanceMeter::Result::Measured:
            store(natural, index, jobdb::ResultCell{value, 0, 0});
            break;
        case LineBalanceMeter::Result::NoAnswer:
            store(natural, index, jobdb::ResultCell{0, 0, BalanceScale::kNoAnswerState});
            break;
        case LineBalanceMeter::Result::Stopped:
            return false;
        }
    }
    // The final wait is also the stop check: a stop during the 300 ms pause returns false even
    // though every pair was stored.
    return !waits.shouldStop(kAfterPassMs);
}
