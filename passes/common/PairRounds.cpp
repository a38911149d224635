/*
 * Drives the rounds of a manual pass. run repeats round, and round measures every available pair
 * in wire order, the balanced pairs, or the screen's single test pair, setting each as the
 * screen's test pair before measuring it. The pairs choice is read again before each pair, so a
 * change ends the round as Again, and run starts a new round in the new choice at once.
 */
#include "passes/common/PairRounds.h"

void PairRounds::run(const Measure& measure, const Between& between) {
    std::uint8_t last = screen_.pairsMode();
    Outcome o = round(last, measure);
    while (o != Outcome::End) {
        const std::uint8_t now = screen_.pairsMode();
        // A changed choice always gets another round; an unchanged one gets one only in continuous
        // mode and only when between, if given, returns true.
        if (now == last) {
            if (!screen_.continuousMode()) break;
            if (between && !between()) break;
        }
        last = now;
        o = round(now, measure);
    }
}

PairRounds::Outcome PairRounds::round(std::uint8_t mode, const Measure& measure) {
    if (mode == kAllPairs) {
        for (int index = 0; index < WireMap::kPairs; ++index) {
            if (stop_.shouldStop(0)) return Outcome::End;
            if (screen_.pairsMode() != kAllPairs) return Outcome::Again;
            std::uint8_t a = 0, b = 0;
            if (!wireMap_.pairToWires(index, &a, &b)) continue;
            if (!wireMap_.arePairWiresAvailable(a, b)) continue;
            screen_.setTestPair(static_cast<std::uint16_t>(a << 8 | b));
            if (!measure(a, b)) return Outcome::End;
        }
        return stop_.shouldStop(kRoundPauseMs) ? Outcome::End : Outcome::Done;
    }
    if (mode == kBalancedPairs) {
        int n = 0;
        std::uint8_t as[BalancedPairs::kEntries], bs[BalancedPairs::kEntries];
        balanced_.getAll(&n, as, bs, nullptr);
        // An empty balanced list ends the run instead of starting round after empty round.
        if (n == 0) return Outcome::End;
        for (int k = 0; k < n; ++k) {
            if (screen_.pairsMode() != kBalancedPairs) return Outcome::Again;
            screen_.setTestPair(static_cast<std::uint16_t>(as[k] << 8 | bs[k]));
            if (!measure(as[k], bs[k])) return Outcome::End;
        }
        return stop_.shouldStop(kRoundPauseMs) ? Outcome::End : Outcome::Done;
    }
    // A single pair is measured with no pause afterwards, and a stop is seen only through measure.
    const std::uint16_t pair = screen_.testPair();
    return measure(static_cast<std::uint8_t>(pair >> 8), static_cast<std::uint8_t>(pair & 0xFF)) ? Outcome::Done
                                                                                                  : Outcome::End;
}
