#pragma once
// The line-balance pass both classification screens run: every pair index 0-27 in the current wire
// order, a stop ending it, pairs with a missing wire skipped, each pair measured and handed to the
// screen's store (natural pair, row in the wire order, the cell: the value with state 0, or the
// no-answer mark); after the last pair a 300 ms pause. False on a stop or a sweep that could not be
// sent; a pair that never answered does not end the pass.

#include "passes/classify/LineBalanceMeter.h"

#include "core/model/ThreadProxy.h"
#include "core/wires/WireMap.h"
#include "jobdb/ResultCell.h"

#include <functional>

class BalancePass {
public:
    static constexpr std::uint32_t kAfterPassMs = 300;
    using Store = std::function<void(int natural, int row, const jobdb::ResultCell& cell)>;

    // measureFirstTwice: the first pair measured is measured again, the second result standing.
    static bool run(WireMap& wireMap, LineBalanceMeter& meter, StopCheck& waits, bool measureFirstTwice,
                    const Store& store);
};
