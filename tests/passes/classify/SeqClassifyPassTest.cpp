/*
 * Tests SeqClassifyPass, which writes a balance row and DMM rows (DC, AC, second DC, resistance)
 * for each pair into a SequenceResults block. The screen's option byte chooses which of these a
 * run covers. Counters on the screen show how often pairs were stored, the balance finished and
 * the run ended. cellOf reads one cell back through blockOf, and volts turns a cell into a value
 * through DmmResultCell and DmmCellMath.
 */
#include "passes/classify/SeqClassifyPass.h"

#include "passes/classify/BalanceScale.h"
#include "passes/dmm/DmmCellMath.h"
#include "passes/dmm/DmmResultCell.h"

#include "tests/passes/classify/ClassifyPassFixture.h"

#include <mutex>
#include <vector>

using classify_test::ClassifyFixture;
using jobdb::ResultCell;
using ClassifyRow = SeqClassifyPass::Row;

namespace {

// The counters are atomic because the pass calls these methods on the worker thread while the test
// thread reads them.
class FakeSeqClassifyScreen : public SeqClassifyPass::Screen {
public:
    std::atomic<std::uint8_t> options{0x80};
    std::atomic<int> finishedCount{0};
    std::atomic<int> balanceDoneCount{0};
    std::atomic<int> stored{0};
    std::uint8_t testOptions() const override { return options; }
    bool debugOutput() const override { return false; }
    void pairStored(int) override { ++stored; }
    void balanceDone() override { ++balanceDoneCount; }
    void finished() override { ++finishedCount; }
};

// One Observable is shared by every test in this file and handed to the pass as its Parts' last
// member.
Observable changed;

} // namespace

class SeqClassifyPassTest : public ClassifyFixture {
protected:
    FakeSeqClassifyScreen screen;
    jobdb::SequenceResults results;
    std::unique_ptr<SeqClassifyPass> pass;

    void SetUp() override {
        ClassifyFixture::SetUp();
        if (HasFatalFailure()) return;
        pass = std::make_unique<SeqClassifyPass>(
            screen, worker,
            SeqClassifyPass::Parts{device->dmm, device->fdr, device->fdrSweep, device->wireMap,
                                   device->modeSelect, device->volume, results, changed});
        body.run = [this] { pass->run(); };
    }
    void releasePasses() override { pass.reset(); }
    // Fills value, range and state of one result cell for pair a-b in the given row.
    ResultCell cellOf(int a, int b, ClassifyRow row) const {
        ResultCell c;
        SeqClassifyPass::blockOf(results)->getCell(naturalOf(a, b), row, &c.value, &c.range, &c.state);
        return c;
    }
    // Interprets the stored cell with DMM function f and returns the value of its side.
    float volts(int a, int b, ClassifyRow row, DmmFunction f) const {
        return DmmCellMath::side(DmmResultCell::fromResultCell(cellOf(a, b, row), f)).value;
    }
};

TEST_F(SeqClassifyPassTest, AFullPassFillsStageTwoFromTheLineModel) {
    // A full pass stores 28 pairs times five rows, hence 140 stores.
    screen.options = 0x80 | 0x40 | 0x30;
    runToEnd();
    EXPECT_EQ(screen.finishedCount.load(), 1);
    EXPECT_EQ(screen.balanceDoneCount.load(), 1);
    EXPECT_EQ(screen.stored.load(), 28 * 5);
    // Balance (row 4): scalars exactly, profiles within a sample step, the dead pair marked.
    EXPECT_EQ(cellOf(1, 2, ClassifyRow::BalanceRow), (ResultCell{120, 0, 0}));
    EXPECT_EQ(cellOf(3, 6, ClassifyRow::BalanceRow).value, 240);
    EXPECT_NEAR(cellOf(4, 5, ClassifyRow::BalanceRow).value, 150, 2);
    EXPECT_TRUE(BalanceScale::isNoAnswer(cellOf(1, 8, ClassifyRow::BalanceRow)));
    // The reference is recomputed from all 28 stored balance cells and matches pair 1-2's balance
    // of 120.
    EXPECT_EQ(BalanceScale::referenceOf([&] {
                  BalanceScale::Cells cells;
                  for (int p = 0; p < 28; ++p)
                      SeqClassifyPass::blockOf(results)->getCell(p, ClassifyRow::BalanceRow, &cells[p].value,
                                                                 &cells[p].range, &cells[p].state);
                  return cells;
              }()),
              120);
    // DC, AC, the second DC and resistance.
    EXPECT_NEAR(volts(4, 5, ClassifyRow::DcRow, DmmFunction::Vdc), -48.0, 0.5);
    EXPECT_NEAR(volts(4, 5, ClassifyRow::SecondDcRow, DmmFunction::Vdc), -48.0, 0.5);
    EXPECT_NEAR(volts(6, 7, ClassifyRow::AcRow, DmmFunction::Vac), 0.1, 0.01);
    // Pairs 4-5 and 2-4 get no resistance reading: a zero value and range with the skipped state.
    EXPECT_EQ(cellOf(4, 5, ClassifyRow::ResRow), (ResultCell{0, 0, jobdb::ResultsLayout::kSkippedState}));
    EXPECT_EQ(cellOf(2, 4, ClassifyRow::ResRow), (ResultCell{0, 0, jobdb::ResultsLayout::kSkippedState}));
    // Pair 6-7's voltages allow a resistance reading, which lands within 10 % of 2e5.
    EXPECT_NEAR(
        DmmCellMath::side(DmmResultCell::fromResultCell(cellOf(6, 7, ClassifyRow::ResRow), DmmFunction::Res))
            .value,
        2e5, 2e4)
        << "0.05 V DC and 0.1 V AC are inside the window";
    EXPECT_EQ(cellOf(3, 5, ClassifyRow::ResRow).state, jobdb::ResultsLayout::kSkippedState)
        << "0.05 V DC, 0.2 V AC";
    // Cells holding no voltage never allow resistance.
    EXPECT_FALSE(SeqClassifyPass::allowsResistance(ResultCell{}, ResultCell{})) << "missing voltages";
    EXPECT_TRUE(cellOf(1, 2, ClassifyRow::ResRow).holdsValue());
    EXPECT_NE(cellOf(1, 2, ClassifyRow::ResRow).state, jobdb::ResultsLayout::kSkippedState);
    EXPECT_EQ(frontEnd(), std::make_pair(0x02, 7));
    EXPECT_EQ(sim.smc().volume(), 20);
}

// With the default options of 0x80, only the balance runs. Mask 0x07 gives three pairs, so there
// are three stores, no DC values, and balanceDone is still called once.
TEST_F(SeqClassifyPassTest, BalanceOnlyLeavesTheDmmRowsAndStageTwoAlone) {
    device->wireMap.setAvailableWires(0x07, 0); // 1-2, 1-3, 2-3
    runToEnd();
    EXPECT_EQ(screen.stored.load(), 3);
    EXPECT_EQ(cellOf(1, 2, ClassifyRow::BalanceRow).value, 120);
    EXPECT_FALSE(cellOf(1, 2, ClassifyRow::DcRow).holdsValue());
    EXPECT_FALSE(cellOf(4, 5, ClassifyRow::BalanceRow).holdsValue())
        << "pairs with a missing wire are skipped";
    EXPECT_EQ(screen.balanceDoneCount.load(), 1);
}

// A stop after the first store ends the run inside the balance, so balanceDone is never called and
// no DC value is written. The front end is still put back.
TEST_F(SeqClassifyPassTest, AStopDuringTheBalanceRunsNoDmmPass) {
    DmmPass::setWaitDivisor(1);
    sim.analogInstruments().setResultDelayMs(150);
    screen.options = 0xC0;
    start();
    ASSERT_TRUE(eventually([&] { return screen.stored.load() >= 1; }, 20000));
    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(10000));
    EXPECT_EQ(screen.balanceDoneCount.load(), 0);
    EXPECT_FALSE(cellOf(1, 2, ClassifyRow::DcRow).holdsValue());
    EXPECT_EQ(frontEnd(), std::make_pair(0x02, 7));
}
