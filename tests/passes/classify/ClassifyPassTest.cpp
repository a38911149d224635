/*
 * Tests ClassifyPass against the fixture's simulated boards. Each test builds the pass from the
 * device's parts and its own ClassifyTable, then runs it through the fixture's body on the worker
 * thread. It then checks the stored balances, the rows the screen was told about, the balance
 * sweeps logged as sent to the "AUC" board, and that the front end and speaker level are put back.
 * The recording screen base supplies rows() and finishedCount, which the tests read.
 */
#include "passes/classify/ClassifyPass.h"

#include "tests/passes/classify/ClassifyPassFixture.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

using classify_test::ClassifyFixture;
using jobdb::ResultCell;

namespace {

// Screen double that leaves recording to its base and turns off debug output.
class FakeClassifyScreen : public passtest::RecordingScreen<ClassifyPass::Screen> {
public:
    bool debugOutput() const override { return false; }
};

} // namespace

class ClassifyPassTest : public ClassifyFixture {
protected:
    FakeClassifyScreen screen;
    ClassifyTable table;
    std::unique_ptr<ClassifyPass> pass;

    // The pass is built only once the fixture's set-up has passed, because a fatal failure there
    // returns early. body.run is the work the fixture's run helpers execute.
    void SetUp() override {
        ClassifyFixture::SetUp();
        if (HasFatalFailure()) return;
        pass =
            std::make_unique<ClassifyPass>(screen, worker,
                                           ClassifyPass::Parts{device->fdr, device->fdrSweep, device->wireMap,
                                                               device->modeSelect, device->volume, table});
        body.run = [this] { pass->run(); };
    }
    void releasePasses() override { pass.reset(); }
    // Reads the Live table's balanced column at the natural index of wires a and b.
    std::uint16_t balanceOf(int a, int b) const {
        return table.cell(ClassifyTable::Live, naturalOf(a, b), ClassifyTable::kBalanced).value;
    }
    // The balance sweeps the analog board was sent, by their wires (relays and wires agree on 1-8).
    std::map<std::pair<int, int>, std::size_t> sweepsByPair() {
        // Keys are the two wire numbers in head bytes 1 and 2, and values count the sweep frames
        // for that pair.
        std::map<std::pair<int, int>, std::size_t> sweeps;
        // The size check comes before any head index, so a short head is skipped rather than read
        // past its end.
        for (const sim::FrameLogEntry& e : sim.frameLog().entries())
            if (e.board == "AUC" && e.code == AnalogFDRSweep::kSet &&
                e.direction == sim::FrameLogEntry::Direction::ToBoard && e.head.size() >= 3 &&
                e.head[0] == AnalogFDRSweep::kSweep)
                ++sweeps[{e.head[1], e.head[2]}];
        return sweeps;
    }
};

// All 28 pairs are measured in order, with known balances per pair; pair 1-8 never answers and
// ends as a no-answer cell without stopping the pass.
TEST_F(ClassifyPassTest, EveryPairGetsTheLineModelsBalanceAndADeadPairIsMarked) {
    table.clear(ClassifyTable::Live);
    runToEnd();
    EXPECT_EQ(screen.finishedCount.load(), 1);
    const std::vector<int> rows = screen.rows();
    // ASSERT rather than EXPECT, so the indexing loop below never runs on a short vector.
    ASSERT_EQ(rows.size(), 28u);
    for (int row = 0; row < 28; ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(row)], row) << "in the current pair order";
    // Scalars exactly; profiles through the calibrated profile, within a sample byte's step.
    EXPECT_EQ(balanceOf(1, 2), 120);
    EXPECT_EQ(balanceOf(3, 6), 240);
    EXPECT_EQ(balanceOf(2, 5), 400);
    EXPECT_NEAR(balanceOf(4, 5), 150, 2);
    EXPECT_NEAR(balanceOf(7, 8), 300, 4);
    const ResultCell dead = table.cell(ClassifyTable::Live, naturalOf(1, 8), ClassifyTable::kBalanced);
    EXPECT_TRUE(BalanceScale::isNoAnswer(dead)) << "given up after its sweeps, the pass went on";
    // The reference equals pair 1-2's balance of 120.
    EXPECT_EQ(table.reference(), 120);
    EXPECT_TRUE(pass->passSucceeded());
    // Every pair swept, the first once more, the dead pair until it was given up. A working pair whose
    // result comes after the pass's wait (a loaded machine) is swept again: a sweep more, never one less,
    // and never more than the sweeps the pass says it sent again beyond the dead pair's.
    const auto sweeps = sweepsByPair();
    EXPECT_EQ(sweeps.size(), 28u) << "the pairs swept";
    // The dead pair alone accounts for kSweeps - 1 resends, so a count below that would fail here.
    ASSERT_GE(pass->resentSweeps(), LineBalanceMeter::kSweeps - 1u);
    // Resends beyond the dead pair's are late ones. For example, resentSweeps equal to kSweeps + 1
    // gives late = 2, so each working pair may show up to two sweeps above its least.
    const std::size_t late = pass->resentSweeps() - (LineBalanceMeter::kSweeps - 1u);
    for (int index = 0; index < WireMap::kPairs; ++index) {
        std::uint8_t a = 0, b = 0;
        ASSERT_TRUE(device->wireMap.pairToWires(index, &a, &b));
        const bool dead = naturalOf(a, b) == naturalOf(1, 8);
        // The least count is two sweeps for the first pair, kSweeps for the dead pair, and one for
        // every other pair.
        const std::size_t least = index == 0 ? 2u : dead ? LineBalanceMeter::kSweeps : 1u;
        const auto it = sweeps.find({a, b});
        const std::size_t got = it == sweeps.end() ? 0u : it->second;
        EXPECT_GE(got, least) << "pair " << int{a} << "-" << int{b};
        EXPECT_LE(got, least + late) << "pair " << int{a} << "-" << int{b} << ": swept more than asked";
    }
    // Counts 28 first sweeps, one extra for the first pair, and every resend.
    EXPECT_GE(sim.analogInstruments().sweepsStarted(), 28u + 1u + pass->resentSweeps())
        << "every measurement and every sweep sent again reached the board";
    // Parked on the balance path at level 0, then put back; the speaker likewise.
    EXPECT_EQ(frontEnd(), std::make_pair(0x02, 7));
    EXPECT_EQ(framesTo("AUC", 36), 3u) << "the fixture's set-up, the park and the put-back";
    EXPECT_EQ(sim.smc().volume(), 20);
}

TEST_F(ClassifyPassTest, ASweepGoesOutWithTheBalanceSetUp) {
    device->wireMap.setAvailableWires(0x03, 0); // only 1-2
    runToEnd();
    std::vector<std::uint8_t> setup;
    // Keeps the last matching frame, so setup holds the final set-up sent to the board.
    for (const sim::FrameLogEntry& e : sim.frameLog().entries())
        if (e.board == "AUC" && e.code == 48 && e.direction == sim::FrameLogEntry::Direction::ToBoard)
            setup = e.head;
    ASSERT_EQ(setup.size(), 8u);
    EXPECT_EQ(setup[0], 208);
    EXPECT_EQ(setup[3], 4);
    EXPECT_EQ(setup[4], 10);
    // Bytes 5 and 6 read as a big-endian 16-bit value, which must equal 1.
    EXPECT_EQ(setup[5] << 8 | setup[6], 1);
    // Byte 7 is the high byte of 512, which is 2.
    EXPECT_EQ(setup[7], 512 >> 8);
    EXPECT_GE(sim.analogInstruments().sweepsStarted(), 2u + pass->resentSweeps())
        << "the first pair is measured twice (a sweep whose result came late, sent again)";
    EXPECT_LE(sweepsByPair()[std::make_pair(1, 2)], 2u + pass->resentSweeps()) << "swept more than asked";
    // Only pair index 0 is reported.
    EXPECT_EQ(screen.rows(), std::vector<int>{0});
}

// With only the dead pair available, the resend count is exactly kSweeps - 1, so no late resends
// occur. The pass still counts as succeeded.
TEST_F(ClassifyPassTest, ADeadPairIsGivenUpAfterItsSweepsAndMarked) {
    device->wireMap.setAvailableWires(0x81, 0); // only 1-8, which never answers
    runToEnd();
    EXPECT_EQ(pass->resentSweeps(), LineBalanceMeter::kSweeps - 1u) << "its sweeps, then given up";
    EXPECT_GE(sim.analogInstruments().sweepsStarted(), LineBalanceMeter::kSweeps);
    EXPECT_TRUE(
        BalanceScale::isNoAnswer(table.cell(ClassifyTable::Live, naturalOf(1, 8), ClassifyTable::kBalanced)));
    EXPECT_EQ(screen.rows().size(), 1u);
    EXPECT_TRUE(pass->passSucceeded());
}

TEST_F(ClassifyPassTest, NoPairAvailableMeasuresNothing) {
    // Mask 0x01 leaves wire 1 alone, which makes no pair.
    device->wireMap.setAvailableWires(0x01, 0);
    runToEnd();
    EXPECT_TRUE(screen.rows().empty());
    // With no balance measured, the reference reads 65535, no sweep starts, and finished is still
    // called once.
    EXPECT_EQ(table.reference(), 65535);
    EXPECT_EQ(sim.analogInstruments().sweepsStarted(), 0u);
    EXPECT_EQ(screen.finishedCount.load(), 1);
}

TEST_F(ClassifyPassTest, AStopEndsThePassAndPutsTheFrontEndBack) {
    // A wait divisor of 1 and a 150 ms result delay slow each pair, so the stop lands after two
    // rows but well before 28.
    DmmPass::setWaitDivisor(1);
    sim.analogInstruments().setResultDelayMs(150);
    start();
    ASSERT_TRUE(eventually([&] { return screen.rows().size() >= 2; }, 20000));
    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(10000));
    EXPECT_LT(screen.rows().size(), 28u);
    // A stopped run does not count as succeeded, yet the front end and speaker level are still put
    // back.
    EXPECT_FALSE(pass->passSucceeded());
    EXPECT_EQ(screen.finishedCount.load(), 1);
    EXPECT_EQ(frontEnd(), std::make_pair(0x02, 7));
    EXPECT_EQ(sim.smc().volume(), 20);
}
