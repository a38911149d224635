// The DMM's measurement loop against the simulated analog board, its replies handed over as they come:
// a polled reply whose value waits for its confirmation is read again at once, so the measurement of a
// new pair with the function already selected (as a pass measures pair after pair) asks its worker for
// one poll, on a steady line and on one whose reading moves with every reply; and a reply that comes
// after the next measurement began is not that measurement's reading.

#include "GarbledBoardLine.h"

#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmRanging.h"
#include "core/model/Observer.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// The worker's waits: each hands the board's replies to the host, and those the host's own requests
// bring on meanwhile, until the line is quiet; but the newest `held` replies stay on the line.
struct LineWaits : StopCheck {
    explicit LineWaits(GarbledBoardLine& l) : line(l) {}
    bool shouldStop(std::uint32_t timeoutMs) override {
        asked.push_back(timeoutMs);
        for (std::vector<std::uint8_t> bytes = line.take(held); !bytes.empty(); bytes = line.take(held))
            line.hear(bytes);
        return asked.size() > 100; // a loop that never ends fails rather than hangs
    }
    GarbledBoardLine& line;
    std::vector<std::uint32_t> asked;
    std::size_t held = 0;
};

// Every reading the DMM stores (what the screen shows), its value.
struct StoredReadings : Observer {
    explicit StoredReadings(AnalogDMM& d) : dmm(d) { dmm.attach(this, 0, 0); }
    ~StoredReadings() override { dmm.detach(this); }
    void update(std::int32_t) override {
        const DmmReading r = dmm.getReading();
        if (!(r.flags & dmm::kPending)) values.push_back(r.value);
    }
    AnalogDMM& dmm;
    std::vector<std::uint16_t> values;
};

// The DMM on the simulated analog board, through a line that can garble its replies; pairs 11 and 12.
struct DmmOnGarbledLine {
    sim::Simulator simulator; // not started: its board answers the line at once
    GarbledBoardLine line{simulator.analog(), 0.0};
    WirePairSelection pairs{line};
    FDRSweepConfig sweepConfig;
    AnalogFDR fdr{sweepConfig};
    AnalogFDRSweep sweep{line, pairs, fdr};
    AnalogDMM dmm{line, pairs, sweep, fdr, sweepConfig};
    LineWaits waits{line};
    DmmOnGarbledLine() { pairs.setLimits(11, 12); }
};

} // namespace

TEST(DmmConfirmingRead, APolledReplyIsConfirmedWithinItsPoll) {
    const struct {
        const char* what;
        int step;            // counts the reading moves by from one poll's reply to the next
        std::uint16_t value; // the reading taken (4-5 carries -48 V: 4,800 on the 440 V range)
        std::size_t queries; // commands 29 of the measurement: the poll and its confirming reads
    } rows[] = {
        {"a steady line", 0, 4800, 2},
        {"a reading that moves with every reply: the middle of three", 1, 4801, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        DmmOnGarbledLine board;
        auto& [simulator, line, pairs, sweepConfig, fdr, sweep, dmm, waits] = board;

        // DC volts on range 3 measured on another pair first, as a pass does before the next pair.
        ASSERT_TRUE(dmm.measure(DmmFunction::Vdc, 1, 2, AnalogDMM::Worker{waits, nullptr}, 3));

        std::size_t queries = 0;
        int moved = 0;
        line.onReply = [&](sim::Reply& reply) {
            if (reply.code != AnalogDMM::kQuery || reply.data.size() < 3) return;
            ++queries;
            const int raw = (reply.data[1] << 8 | reply.data[2]) + moved;
            moved += row.step;
            reply.data[1] = static_cast<std::uint8_t>(raw >> 8);
            reply.data[2] = static_cast<std::uint8_t>(raw);
        };
        waits.asked.clear();
        const auto r = dmm.measure(DmmFunction::Vdc, 4, 5, AnalogDMM::Worker{waits, nullptr}, 3);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->value, row.value);
        EXPECT_EQ(r->flags, dmm::kNegative);
        EXPECT_EQ(queries, row.queries);
        // The worker waited for the pair to be connected and for one poll; the confirmation asked no
        // wait of it.
        EXPECT_EQ(std::accumulate(waits.asked.begin(), waits.asked.end(), 0u),
                  WirePairSelection::kSyncResendMs + DmmRanging::pollMs(DmmFunction::Vdc, 0));
    }
}

// Replies whose value bytes a garble changed together with the sum (which then still holds): 4,620 and
// 4,790 between intact 4,800s. The first measurement takes the middle of its three replies; the next
// measurement on the same pair starts from its own replies, never from those the first one decided on.
TEST(DmmConfirmingRead, NoReplyCountsTowardsTwoMeasurements) {
    DmmOnGarbledLine board;
    auto& [simulator, line, pairs, sweepConfig, fdr, sweep, dmm, waits] = board;
    ASSERT_TRUE(dmm.measure(DmmFunction::Vdc, 1, 2, AnalogDMM::Worker{waits, nullptr}, 3));

    const std::vector<int> traced{4800, 4620, 4790, 4800};
    std::size_t queries = 0;
    line.onReply = [&](sim::Reply& reply) {
        if (reply.code != AnalogDMM::kQuery || reply.data.size() < 3) return;
        const int raw = traced[std::min(queries++, traced.size() - 1)];
        reply.data[1] = static_cast<std::uint8_t>(raw >> 8);
        reply.data[2] = static_cast<std::uint8_t>(raw);
    };
    const auto first = dmm.measure(DmmFunction::Vdc, 4, 5, AnalogDMM::Worker{waits, nullptr}, 3);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value, 4790) << "the middle of three replies that all differ";
    ASSERT_EQ(queries, 3u);
    const auto second = dmm.measure(DmmFunction::Vdc, 4, 5, AnalogDMM::Worker{waits, nullptr}, 3);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->value, 4800) << "decided by the first measurement's garbled replies";
    EXPECT_EQ(queries, 5u) << "the poll and its confirming read";
}

// The line holds the last three replies of a measurement back until the next measurement has begun,
// then hands them over before that one's own. The reading moves with every reply, and each
// measurement's replies carry values of their own (from 1,000 for the first, from 2,000 for the next,
// whatever the pair), so a late reply taken as the next measurement's shows in what the DMM stores.
TEST(DmmConfirmingRead, AReplyHeldPastTheNextMeasurementsStartIsNotItsReading) {
    const struct {
        const char* what;
        std::uint8_t primary, secondary; // of the next measurement; the first one is on 1-2
    } rows[] = {
        {"at a pair change", 4, 5},
        {"on the same pair", 1, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        DmmOnGarbledLine board;
        auto& [simulator, line, pairs, sweepConfig, fdr, sweep, dmm, waits] = board;
        int measuring = 1; // the measurement the board's replies answer
        int replies = 0;   // its replies so far
        line.onReply = [&](sim::Reply& reply) {
            if ((reply.code != AnalogDMM::kSet && reply.code != AnalogDMM::kQuery) || reply.data.size() < 3)
                return;
            const int raw = 1000 * measuring + 10 * replies++;
            reply.data[1] = static_cast<std::uint8_t>(raw >> 8);
            reply.data[2] = static_cast<std::uint8_t>(raw);
        };
        const auto ownValue = [&](std::uint16_t value) {
            return value >= 1000 * measuring && value < 1000 * (measuring + 1);
        };
        waits.held = 3;
        const auto first = dmm.measure(DmmFunction::Vdc, 1, 2, AnalogDMM::Worker{waits, nullptr}, 3);
        ASSERT_TRUE(first);
        EXPECT_TRUE(ownValue(first->value)) << first->value;
        ASSERT_EQ(line.waiting(), 3u) << "the first measurement's last three replies are still on their way";

        measuring = 2;
        replies = 0;
        waits.held = 0;
        StoredReadings stored(dmm);
        const auto next =
            dmm.measure(DmmFunction::Vdc, row.primary, row.secondary, AnalogDMM::Worker{waits, nullptr}, 3);
        ASSERT_TRUE(next);
        EXPECT_TRUE(ownValue(next->value)) << next->value;
        EXPECT_FALSE(stored.values.empty());
        for (const std::uint16_t value : stored.values)
            EXPECT_TRUE(ownValue(value))
                << value << ": a reading of the measurement before, stored during this one";
        std::uint8_t p, s;
        pairs.getPair(p, s);
        EXPECT_EQ(p * 16 + s, row.primary * 16 + row.secondary);
    }
}
